#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QSizeF>

#include "app/globalvariables.h"

namespace zelmora {

// What the screens ask of the advertising and tracking layer.
class Ads : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    Q_INVOKABLE QSizeF adaptiveBannerSize() const;
    // The chapter screen's tracking request: asks and logs the outcome.
    Q_INVOKABLE void requestChapterScreenTrackingPermission(zelmora::GlobalVariables *globalVariables) const;
};

// The chapter screen's side of the tracking request.
struct MainRecordList
{
    static void requestTrackingPermission(GlobalVariables *globalVariables);
    static void trackingAuthorizationCompleted(unsigned status);
};

} // namespace zelmora
