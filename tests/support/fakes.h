#pragma once

#include "platform/adclient/adclient.h"
#include "platform/application/application.h"
#include "platform/console/console.h"
#include "platform/tracking/tracking.h"

#include <QMutex>
#include <QStringList>
#include <QThread>
#include <functional>
#include <vector>

namespace zelmora::testing {

// Collects the console lines written while it lives.
class ConsoleCapture
{
public:
    ConsoleCapture();
    ~ConsoleCapture();
    QStringList lines() const;
    void clear();

private:
    mutable QMutex m_mutex;
    QStringList m_lines;
};

// An application whose windows, root items, insets, scenes and screen are set by the test.
class FakeApplication : public platform::ApplicationBackend
{
public:
    FakeApplication();
    ~FakeApplication() override;

    struct Window
    {
        QQuickWindow *window = nullptr;
        QQuickItem *root = nullptr;
        QObject *scene = nullptr;
    };
    std::vector<Window> windowList;
    QMarginsF insets;
    QList<platform::Scene> scenes;
    qreal screenWidth = 390;
    qreal screenScale = 1;

    QList<QQuickWindow *> windows() const override;
    QQuickItem *rootViewController(QQuickWindow *window) const override;
    QObject *windowScene(QQuickWindow *window) const override;
    QRectF viewFrame(QQuickItem *view) const override;
    QMarginsF safeAreaInsets(QQuickItem *) const override { return insets; }
    QList<platform::Scene> connectedScenes() const override { return scenes; }
    qreal mainScreenWidth() const override { return screenWidth; }
    qreal mainScreenScale() const override { return screenScale; }
};

// A tracking service that answers with a set status, on the calling thread or on a thread
// of its own.
class FakeTracking : public platform::TrackingBackend
{
public:
    FakeTracking();
    ~FakeTracking() override;
    unsigned status = platform::TrackingAuthorized;
    bool answerOnOtherThread = false;
    int requests = 0;
    QThread *lastCompletionThread = nullptr;

    void requestTrackingAuthorization(platform::TrackingCompletion completion) override;
};

// An advertising client that records what it is asked.
class FakeAdClient : public platform::ads::AdClientBackend
{
public:
    FakeAdClient();
    ~FakeAdClient() override;
    int starts = 0;
    QList<qreal> adaptiveSizeWidths;
    QList<platform::ads::BannerView *> bannerLoads;

    struct Load
    {
        QString adUnitID;
        QObject *scene = nullptr;
        QStringList testDevices; // the shared list when the load went out
        platform::ads::InterstitialLoadCompletion completion;
    };
    QList<Load> interstitialLoads;
    struct Presentation
    {
        std::shared_ptr<platform::ads::InterstitialAd> ad;
        QQuickItem *root = nullptr;
    };
    QList<Presentation> presentations;

    // Releases the completion of load `index` by hand.
    void complete(qsizetype index, std::shared_ptr<platform::ads::InterstitialAd> ad,
                  std::optional<platform::ads::AdError> error = std::nullopt);

    void start() override { ++starts; }
    platform::ads::AdSize adaptiveBannerSize(qreal width) override;
    void loadBanner(platform::ads::BannerView *banner, const platform::ads::AdRequest &) override;
    void loadInterstitial(const QString &adUnitID, const platform::ads::AdRequest &request,
                          platform::ads::InterstitialLoadCompletion completion) override;
    void presentInterstitial(const std::shared_ptr<platform::ads::InterstitialAd> &ad, QQuickItem *root) override;
};

// The desktop advertising client as the app has it, watched: counts the interstitial
// loads it has answered, so a test can wait for an answer instead of for the client's delay.
class AdClientWatch : public platform::ads::AdClientBackend
{
public:
    AdClientWatch();
    ~AdClientWatch() override;
    int interstitialAnswers() const { return *m_answers; }

    void start() override { m_client.start(); }
    platform::ads::AdSize adaptiveBannerSize(qreal width) override { return m_client.adaptiveBannerSize(width); }
    void loadBanner(platform::ads::BannerView *banner, const platform::ads::AdRequest &request) override
    {
        m_client.loadBanner(banner, request);
    }
    void loadInterstitial(const QString &adUnitID, const platform::ads::AdRequest &request,
                          platform::ads::InterstitialLoadCompletion completion) override;
    void presentInterstitial(const std::shared_ptr<platform::ads::InterstitialAd> &ad, QQuickItem *root) override
    {
        m_client.presentInterstitial(ad, root);
    }

private:
    platform::ads::AdClientBackend &m_client;
    // Shared with the answers still on their way when the watch goes.
    std::shared_ptr<int> m_answers = std::make_shared<int>(0);
};

} // namespace zelmora::testing
