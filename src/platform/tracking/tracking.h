#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace zelmora::platform {

// The platform's tracking-authorization statuses. Other values may arrive and are passed
// through unchanged.
enum TrackingAuthorizationStatus : unsigned {
    TrackingNotDetermined = 0,
    TrackingRestricted = 1,
    TrackingDenied = 2,
    TrackingAuthorized = 3,
};

using TrackingCompletion = std::function<void(unsigned status)>;

class TrackingBackend
{
public:
    virtual ~TrackingBackend() = default;
    virtual void requestTrackingAuthorization(TrackingCompletion completion) = 0;
};

// The tracking-authorization service. A request returns at once; its completion runs
// later, possibly on another thread.
class TrackingManager
{
public:
    static void requestTrackingAuthorization(TrackingCompletion completion);

    // Installs a backend (tests); nullptr restores the desktop one. Not owned.
    static void setBackend(TrackingBackend *backend);

    // "authorized", "denied", "restricted", "notDetermined" or a number; none when unreadable.
    static std::optional<unsigned> parseStatus(const QString &text);

    // The desktop service, keeping the user's answer in that settings file. The app uses
    // one made with defaultSettingsFile(); tests make their own.
    static std::unique_ptr<TrackingBackend> makeDesktopBackend(const QString &settingsFile);
    // Where the desktop service keeps the answer: zelmora-platform/tracking.ini in the
    // user's configuration folder.
    static QString defaultSettingsFile();
};

} // namespace zelmora::platform
