#include "platform/tracking/tracking.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QMutex>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickWindow>
#include <QSettings>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>
#include <memory>
#include <vector>

namespace zelmora::platform {
namespace {

// Relays the prompt's answer, then closes the prompt.
class PromptRelay : public QObject
{
    Q_OBJECT
public:
    explicit PromptRelay(std::function<void(int)> onAnswer) : m_onAnswer(std::move(onAnswer)) {}
public slots:
    void onAnswered(int status)
    {
        auto onAnswer = std::move(m_onAnswer);
        if (auto *window = qobject_cast<QQuickWindow *>(parent()))
            window->deleteLater();
        if (onAnswer)
            onAnswer(status);
    }

private:
    std::function<void(int)> m_onAnswer;
};

// The desktop service. ZELMORA_TRACKING_STATUS presets the answer; otherwise the first
// request shows the platform's prompt once and the answer is kept in the platform's own
// settings, so later requests answer at once. Completions run on a pool thread, as the
// platform allows.
class DesktopTracking final : public TrackingBackend
{
public:
    void requestTrackingAuthorization(TrackingCompletion completion) override
    {
        if (auto preset = presetStatus()) {
            deliver(std::move(completion), *preset);
            return;
        }
        QSettings settings(QSettings::IniFormat, QSettings::UserScope,
                           QStringLiteral("zelmora-platform"), QStringLiteral("tracking"));
        const QVariant stored = settings.value(QStringLiteral("status"));
        if (stored.isValid()) {
            deliver(std::move(completion), stored.toUInt());
            return;
        }
        m_waiting.push_back(std::move(completion));
        showPrompt();
    }

private:
    static std::optional<unsigned> presetStatus()
    {
        const QByteArray env = qgetenv("ZELMORA_TRACKING_STATUS");
        if (env.isEmpty())
            return std::nullopt;
        return TrackingManager::parseStatus(QString::fromLocal8Bit(env));
    }

    static void deliver(TrackingCompletion completion, unsigned status)
    {
        QThreadPool::globalInstance()->start([completion = std::move(completion), status] { completion(status); });
    }

    void showPrompt()
    {
        if (m_prompt)
            return;
        if (!m_engine)
            m_engine = std::make_unique<QQmlEngine>();
        QQmlComponent component(m_engine.get(),
                                QUrl(QStringLiteral("qrc:/qt/qml/Zelmora/platform/tracking/TrackingPrompt.qml")));
        QObject *object = component.create();
        m_prompt = qobject_cast<QQuickWindow *>(object);
        if (!m_prompt) {
            delete object;
            answer(TrackingNotDetermined, false);
            return;
        }
        auto *relay = new PromptRelay([this](int status) { answer(unsigned(status), true); });
        relay->setParent(m_prompt);
        QObject::connect(m_prompt, SIGNAL(answered(int)), relay, SLOT(onAnswered(int)));
        m_prompt->show();
    }

    void answer(unsigned status, bool keep)
    {
        if (keep) {
            QSettings settings(QSettings::IniFormat, QSettings::UserScope,
                               QStringLiteral("zelmora-platform"), QStringLiteral("tracking"));
            settings.setValue(QStringLiteral("status"), status);
        }
        m_prompt = nullptr;
        auto waiting = std::move(m_waiting);
        m_waiting.clear();
        for (auto &completion : waiting)
            deliver(std::move(completion), status);
    }

    std::unique_ptr<QQmlEngine> m_engine;
    QQuickWindow *m_prompt = nullptr;
    std::vector<TrackingCompletion> m_waiting;
};

TrackingBackend *&overrideBackend()
{
    static TrackingBackend *backend = nullptr;
    return backend;
}

} // namespace

void TrackingManager::requestTrackingAuthorization(TrackingCompletion completion)
{
    static DesktopTracking desktop;
    TrackingBackend *backend = overrideBackend() ? overrideBackend() : &desktop;
    backend->requestTrackingAuthorization(std::move(completion));
}

void TrackingManager::setBackend(TrackingBackend *backend)
{
    overrideBackend() = backend;
}

std::optional<unsigned> TrackingManager::parseStatus(const QString &text)
{
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("notDetermined"), Qt::CaseInsensitive) == 0)
        return TrackingNotDetermined;
    if (t.compare(QLatin1String("restricted"), Qt::CaseInsensitive) == 0)
        return TrackingRestricted;
    if (t.compare(QLatin1String("denied"), Qt::CaseInsensitive) == 0)
        return TrackingDenied;
    if (t.compare(QLatin1String("authorized"), Qt::CaseInsensitive) == 0)
        return TrackingAuthorized;
    bool ok = false;
    const uint n = t.toUInt(&ok);
    if (ok)
        return n;
    return std::nullopt;
}

} // namespace zelmora::platform

#include "tracking.moc"
