#pragma once

#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QVariant>

namespace zelmora::platform {

// A binding to a screen's state: reads and writes one property of the object that owns
// the state, so that whoever holds the binding changes the screen's own storage.
class StateBinding : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject *target READ target WRITE setTarget NOTIFY targetChanged)
    Q_PROPERTY(QString property READ property WRITE setProperty NOTIFY propertyChanged)
public:
    using QObject::QObject;

    QObject *target() const { return m_target; }
    void setTarget(QObject *target);
    QString property() const { return m_property; }
    void setProperty(const QString &property);

    Q_INVOKABLE QVariant read() const;
    Q_INVOKABLE void write(const QVariant &value) const;

signals:
    void targetChanged();
    void propertyChanged();

private:
    QPointer<QObject> m_target;
    QString m_property;
};

} // namespace zelmora::platform
