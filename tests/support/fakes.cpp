/*
 * Test doubles for the platform services, each installed as the shared backend of its service when
 * constructed and removed when destroyed, so the code under test sees a fake only while the fake
 * lives. ConsoleCapture gathers console lines under a mutex. FakeApplication answers window
 * queries from its windowList. FakeTracking answers authorization requests with a set status,
 * either at once or from a pool thread. FakeAdClient records every request and holds interstitial
 * completions until the test releases them with complete(). AdClientWatch wraps the ad backend
 * installed before it and counts interstitial answers.
 */
#include "support/fakes.h"

#include <QQuickItem>
#include <QThreadPool>
#include <thread>

namespace zelmora::testing {

ConsoleCapture::ConsoleCapture()
{
    // The mutex guards m_lines, so the sink can append while lines() or clear() read or reset the
    // list.
    platform::setConsoleSink([this](const QString &line) {
        QMutexLocker lock(&m_mutex);
        m_lines.append(line);
    });
}

ConsoleCapture::~ConsoleCapture()
{
    // Clears the sink, which captures this, so no later console line reaches the destroyed object.
    platform::setConsoleSink({});
}

QStringList ConsoleCapture::lines() const
{
    QMutexLocker lock(&m_mutex);
    // Returns a copy taken under the lock, so the caller can use it while lines keep arriving.
    return m_lines;
}

void ConsoleCapture::clear()
{
    QMutexLocker lock(&m_mutex);
    m_lines.clear();
}

FakeApplication::FakeApplication()
{
    platform::Application::shared().setBackend(this);
}

FakeApplication::~FakeApplication()
{
    platform::Application::shared().setBackend(nullptr);
}

QList<QQuickWindow *> FakeApplication::windows() const
{
    QList<QQuickWindow *> list;
    for (const auto &w : windowList)
        list.append(w.window);
    return list;
}

// Linear search over windowList; the first matching entry wins, and an unknown window gives
// nullptr.
QQuickItem *FakeApplication::rootViewController(QQuickWindow *window) const
{
    for (const auto &w : windowList)
        if (w.window == window)
            return w.root;
    return nullptr;
}

QObject *FakeApplication::windowScene(QQuickWindow *window) const
{
    for (const auto &w : windowList)
        if (w.window == window)
            return w.scene;
    return nullptr;
}

QRectF FakeApplication::viewFrame(QQuickItem *view) const
{
    // The frame is the item's position in its parent plus its size; a null view gives an empty
    // rect.
    return view ? QRectF(view->x(), view->y(), view->width(), view->height()) : QRectF();
}

FakeTracking::FakeTracking()
{
    platform::TrackingManager::setBackend(this);
}

FakeTracking::~FakeTracking()
{
    platform::TrackingManager::setBackend(nullptr);
    // Waits for completions still queued on the global pool, since those lambdas capture this and
    // write lastCompletionThread.
    QThreadPool::globalInstance()->waitForDone();
}

void FakeTracking::requestTrackingAuthorization(platform::TrackingCompletion completion)
{
    ++requests;
    // On this path the completion runs before the call returns, on the caller's own thread.
    if (!answerOnOtherThread) {
        lastCompletionThread = QThread::currentThread();
        completion(status);
        return;
    }
    // The status is copied now, so a change the test makes after the request doesn't alter the
    // queued answer.
    const unsigned s = status;
    QThreadPool::globalInstance()->start([this, completion = std::move(completion), s] {
        lastCompletionThread = QThread::currentThread();
        completion(s);
    });
}

FakeAdClient::FakeAdClient()
{
    platform::ads::MobileAds::shared().setBackend(this);
}

FakeAdClient::~FakeAdClient()
{
    platform::ads::MobileAds::shared().setBackend(nullptr);
}

platform::ads::AdSize FakeAdClient::adaptiveBannerSize(qreal width)
{
    adaptiveSizeWidths.append(width);
    // Answers with the real anchored adaptive size, so layout matches what the app would compute.
    return platform::ads::anchoredAdaptiveBannerSize(width);
}

void FakeAdClient::loadBanner(platform::ads::BannerView *banner, const platform::ads::AdRequest &)
{
    bannerLoads.append(banner);
}

} // namespace zelmora::testing

namespace zelmora::testing {

void FakeAdClient::loadInterstitial(const QString &adUnitID, const platform::ads::AdRequest &request,
                                    platform::ads::InterstitialLoadCompletion completion)
{
    // The test device list is copied from the shared configuration at load time; the completion is
    // kept, not called, until complete() releases it.
    interstitialLoads.append(Load{adUnitID, request.scene(),
                                  platform::ads::MobileAds::shared().requestConfiguration().testDeviceIdentifiers,
                                  std::move(completion)});
}

void FakeAdClient::presentInterstitial(const std::shared_ptr<platform::ads::InterstitialAd> &ad, QQuickItem *root)
{
    presentations.append(Presentation{ad, root});
}

// Holds the previously installed backend by reference, so that backend must outlive the watch.
AdClientWatch::AdClientWatch() : m_client(platform::ads::MobileAds::shared().backend())
{
    platform::ads::MobileAds::shared().setBackend(this);
}

AdClientWatch::~AdClientWatch()
{
    platform::ads::MobileAds::shared().setBackend(nullptr);
}

void AdClientWatch::loadInterstitial(const QString &adUnitID, const platform::ads::AdRequest &request,
                                     platform::ads::InterstitialLoadCompletion completion)
{
    // The counter is captured by shared_ptr, so an answer arriving after the watch is gone still
    // writes valid memory; the count rises before the caller's completion runs.
    m_client.loadInterstitial(adUnitID, request,
                              [answers = m_answers, completion = std::move(completion)](auto ad, auto error) {
                                  ++*answers;
                                  completion(std::move(ad), std::move(error));
                              });
}

void FakeAdClient::complete(qsizetype index, std::shared_ptr<platform::ads::InterstitialAd> ad,
                            std::optional<platform::ads::AdError> error)
{
    // The completion is moved out and its slot nulled before the call, so a completion that starts
    // another load and grows interstitialLoads doesn't run from a moved element; index must name
    // an existing load.
    auto completion = std::move(interstitialLoads[index].completion);
    interstitialLoads[index].completion = nullptr;
    completion(std::move(ad), std::move(error));
}

} // namespace zelmora::testing
