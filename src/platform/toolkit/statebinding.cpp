/*
 * Reads and writes one named property of target through QQmlProperty; target is a QPointer, so
 * once that object is destroyed read gives an invalid QVariant and write does nothing.
 */
#include "platform/toolkit/statebinding.h"

#include <QQmlProperty>

namespace zelmora::platform {

void StateBinding::setTarget(QObject *target)
{
    if (m_target == target)
        return;
    m_target = target;
    emit targetChanged();
}

void StateBinding::setProperty(const QString &property)
{
    if (m_property == property)
        return;
    m_property = property;
    emit propertyChanged();
}

QVariant StateBinding::read() const
{
    return m_target ? QQmlProperty::read(m_target, m_property) : QVariant();
}

void StateBinding::write(const QVariant &value) const
{
    if (m_target)
        QQmlProperty::write(m_target, m_property, value);
}

} // namespace zelmora::platform
