#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

namespace zelmora::platform::ads {

// An ad size in points. The flags are the client's own; no caller reads them.
struct AdSize
{
    qreal width = 0;
    qreal height = 0;
    unsigned flags = 0;
};

// An ad request, bound to a window scene or to none.
class AdRequest
{
public:
    QObject *scene() const { return m_scene; }
    void setScene(QObject *scene) { m_scene = scene; }

private:
    QPointer<QObject> m_scene;
};

// The shared request configuration; the last list of test devices set stands.
struct RequestConfiguration
{
    QStringList testDeviceIdentifiers;
};

class BannerView;
class InterstitialAd;

// An error that the service reports, with its localized description.
struct AdError
{
    QString localizedDescription;
};

// The completion of an interstitial load: the ad or nothing, and the error or nothing.
using InterstitialLoadCompletion =
    std::function<void(std::shared_ptr<InterstitialAd> ad, std::optional<AdError> error)>;

// The service's test-device identifier for simulators, a constant of the client's own.
inline constexpr char kSimulatorTestDeviceID[] = "SIMULATOR";

// What the advertising client does behind its front. The desktop backend serves local
// test creatives and reaches no network; tests install a fake.
class AdClientBackend
{
public:
    virtual ~AdClientBackend() = default;
    virtual void start() = 0;
    virtual AdSize adaptiveBannerSize(qreal width) = 0;
    virtual void loadBanner(BannerView *banner, const AdRequest &request) = 0;
    // Calls the completion later than the call returns, on the main thread.
    virtual void loadInterstitial(const QString &adUnitID, const AdRequest &request,
                                  InterstitialLoadCompletion completion) = 0;
    virtual void presentInterstitial(const std::shared_ptr<InterstitialAd> &ad, QQuickItem *rootViewController) = 0;
};

// The client's rule for an anchored adaptive banner in the current orientation: the
// width asked for, and a height of a sixth of a 320-point banner's aspect (width / 6.4),
// rounded, kept between 50 and 90 points. So 320 points give 320 by 50.
AdSize anchoredAdaptiveBannerSize(qreal width);

// The shared advertising service.
class MobileAds
{
public:
    static MobileAds &shared();

    // Starts the service. Safe to call more than once; nothing is reported back.
    void start();
    RequestConfiguration &requestConfiguration() { return m_configuration; }
    AdSize currentOrientationAnchoredAdaptiveBannerAdSize(qreal width);

    AdClientBackend &backend();
    // Installs a backend (tests); nullptr restores the desktop one. Not owned.
    void setBackend(AdClientBackend *backend);

private:
    MobileAds();
    RequestConfiguration m_configuration;
    std::unique_ptr<AdClientBackend> m_desktop;
    AdClientBackend *m_override = nullptr;
};

// A loaded full-screen ad. It can be presented any number of times.
class InterstitialAd : public std::enable_shared_from_this<InterstitialAd>
{
public:
    explicit InterstitialAd(QString adUnitID) : m_adUnitID(std::move(adUnitID)) {}

    static void load(const QString &adUnitID, const AdRequest &request, InterstitialLoadCompletion completion);
    void presentFromRootViewController(QQuickItem *rootViewController);
    QString adUnitID() const { return m_adUnitID; }

private:
    QString m_adUnitID;
};

// A banner view: made with a size, given an ad unit and a root item, then loaded. It
// reports nothing back; a failed banner stays empty.
class BannerView : public QQuickItem
{
    Q_OBJECT
    Q_PROPERTY(QString adUnitID READ adUnitID CONSTANT)
    Q_PROPERTY(bool loaded READ isLoaded NOTIFY loadedChanged)
public:
    explicit BannerView(AdSize size, QQuickItem *parent = nullptr);

    AdSize adSize() const { return m_size; }
    QString adUnitID() const { return m_adUnitID; }
    void setAdUnitID(const QString &id) { m_adUnitID = id; }
    QQuickItem *rootViewController() const { return m_root; }
    void setRootViewController(QQuickItem *root) { m_root = root; }
    void load(const AdRequest &request);
    const AdRequest &lastRequest() const { return m_request; }

    bool isLoaded() const { return m_creative != nullptr; }
    // Shows a creative that fills the banner (the backend calls this when an ad arrives).
    void showCreative(QQuickItem *creative);

signals:
    void loadedChanged();

private:
    AdSize m_size;
    QString m_adUnitID;
    QPointer<QQuickItem> m_root;
    QPointer<QQuickItem> m_creative;
    AdRequest m_request;
};

} // namespace zelmora::platform::ads
