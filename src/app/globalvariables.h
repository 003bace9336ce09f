#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>

namespace zelmora {

// The one shared, observable state object of a run. `usage` counts the text pages that
// have appeared since a chapter list last set it back to 0; every write announces the
// change (objectWillChange) before it stores the new value.
class GlobalVariables : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made once per run by the app")
    Q_PROPERTY(qint64 usage READ usage WRITE setUsage NOTIFY usageChanged)
    Q_PROPERTY(QString interstitialADUnitID READ interstitialADUnitID CONSTANT)
public:
    explicit GlobalVariables(QObject *parent = nullptr);

    qint64 usage() const { return m_usage; }
    void setUsage(qint64 usage);
    QString interstitialADUnitID() const { return m_interstitialADUnitID; }

    // Asks for tracking authorization; the outcome is logged as one console line.
    Q_INVOKABLE void requestTrackingPermission();
    static void trackingAuthorizationCompleted(unsigned status);

signals:
    // Sent before a published field changes.
    void objectWillChange();
    void usageChanged();

private:
    qint64 m_usage = 0;
    const QString m_interstitialADUnitID;
};

} // namespace zelmora
