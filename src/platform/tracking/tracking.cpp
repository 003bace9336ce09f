#include "platform/tracking/tracking.h"

#include "platform/application/application.h"
#include "platform/bundle/bundle.h"
#include "platform/tracking/promptaccessible.h"

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QLocale>
#include <QMetaObject>
#include <QMutex>
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickWindow>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>
#include <cerrno>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <vector>

namespace zelmora::platform {
namespace {

// How the prompt ended: a choice made, closed by the user with no choice (the window
// manager's close button), or closed because the app is quitting.
struct PromptEnd
{
    enum Kind { Chosen, Closed, Quit } kind;
    unsigned status = 0; // when chosen
};

// Relays how the prompt ended, then closes the prompt.
class PromptRelay : public QObject
{
    Q_OBJECT
public:
    explicit PromptRelay(std::function<void(PromptEnd)> onEnd) : m_onEnd(std::move(onEnd))
    {
        // The application's quit event closes every window before the event loop ends:
        // seen here first, it tells a close of quitting from a close of the user's.
        QCoreApplication::instance()->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == QCoreApplication::instance() && event->type() == QEvent::Quit) {
            m_quitting = true;
            // A quit that a window refuses goes no further; the next turn of the event
            // loop, which only then comes, forgets it.
            QMetaObject::invokeMethod(
                this, [this] { m_quitting = false; }, Qt::QueuedConnection);
        }
        return false;
    }

public slots:
    void onAnswered(int status) { end({PromptEnd::Chosen, unsigned(status)}); }
    void onDismissed() { end({m_quitting ? PromptEnd::Quit : PromptEnd::Closed}); }

private:
    void end(PromptEnd how)
    {
        auto onEnd = std::move(m_onEnd);
        m_onEnd = nullptr;
        if (!onEnd)
            return;
        if (auto *window = qobject_cast<QQuickWindow *>(parent()))
            window->deleteLater();
        onEnd(how);
    }

    std::function<void(PromptEnd)> m_onEnd;
    bool m_quitting = false;
};

// What stands at a path, followed through symbolic links, without opening it.
enum class FileKind { Missing, Regular, Other };

FileKind fileKind(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat info
    {
    };
    if (::stat(name.constData(), &info) == 0)
        return S_ISREG(info.st_mode) ? FileKind::Regular : FileKind::Other;
    // A link that leads nowhere would have the file made wherever it points.
    if (errno == ENOENT && ::lstat(name.constData(), &info) != 0)
        return FileKind::Missing;
    return FileKind::Other;
}

// The platform's own words for its prompt, in the user's language (Arabic and English
// are shipped; Arabic when the user's language is Arabic). The app's reason for asking
// and its name come from the app package.
struct PromptWording
{
    QString question;
    QString explanation;
    QString askNotToTrack;
    QString allow;
    bool rightToLeft = false;
};

PromptWording promptWording()
{
    const Bundle &bundle = Bundle::main();
    QString name = bundle.infoValue(QStringLiteral("displayName")).toString();
    if (name.isEmpty())
        name = QGuiApplication::applicationDisplayName();
    PromptWording wording;
    wording.explanation = bundle.infoValue(QStringLiteral("trackingUsageDescription")).toString();
    if (QLocale().language() == QLocale::Arabic) {
        wording.question =
            QStringLiteral("هل تريد السماح لـ «%1» بتتبع نشاطك عبر تطبيقات ومواقع الشركات الأخرى؟").arg(name);
        wording.askNotToTrack = QStringLiteral("اطلب من التطبيق عدم التتبع");
        wording.allow = QStringLiteral("السماح");
        wording.rightToLeft = true;
    } else {
        wording.question =
            QStringLiteral("Allow “%1” to track your activity across other companies’ apps and websites?").arg(name);
        wording.askNotToTrack = QStringLiteral("Ask App Not to Track");
        wording.allow = QStringLiteral("Allow");
    }
    return wording;
}

// A kept answer: 1 restricted, 2 denied or 3 authorized, written as a number. Anything
// else (a word, a number out of range, 0 "not determined") is no answer.
std::optional<unsigned> readKeptStatus(const QVariant &value)
{
    const QString text = value.toString().trimmed();
    if (text.size() != 1 || text.at(0) < QLatin1Char('1') || text.at(0) > QLatin1Char('3'))
        return std::nullopt;
    return unsigned(text.at(0).unicode() - '0');
}

// The desktop service. ZELMORA_TRACKING_STATUS presets the answer; otherwise the first
// request shows the platform's prompt once, over the app's window, and the answer is kept
// in the platform's own settings file, so later requests answer at once. When the file
// cannot be written, or something other than a regular file stands in its place, the
// answer is kept for the rest of the run instead. A prompt closed with no choice answers
// "not determined" and keeps nothing; quitting with it up answers nothing. Completions run
// on a pool thread, as the platform allows.
class DesktopTracking final : public TrackingBackend
{
public:
    // An empty name: the user's own settings file, looked up when first needed.
    explicit DesktopTracking(QString settingsFile) : m_settingsFile(std::move(settingsFile)) {}

    ~DesktopTracking() override
    {
        // A prompt still up when a service of a test goes; the app's own lasts the run.
        if (m_prompt && QCoreApplication::instance())
            delete m_prompt.data();
    }

    void requestTrackingAuthorization(TrackingCompletion completion) override
    {
        if (auto preset = presetStatus()) {
            deliver(std::move(completion), *preset);
            return;
        }
        if (m_unkeptAnswer) {
            deliver(std::move(completion), *m_unkeptAnswer);
            return;
        }
        // Only a regular file is read: a pipe, socket or device there holds no answer (and
        // reading one might never end).
        if (fileKind(settingsFile()) == FileKind::Regular) {
            QSettings settings(settingsFile(), QSettings::IniFormat);
            if (auto kept = readKeptStatus(settings.value(QStringLiteral("status")))) {
                deliver(std::move(completion), *kept);
                return;
            }
        }
        m_waiting.push_back(std::move(completion));
        showPrompt();
    }

private:
    const QString &settingsFile()
    {
        if (m_settingsFile.isEmpty())
            m_settingsFile = TrackingManager::defaultSettingsFile();
        return m_settingsFile;
    }

    static std::optional<unsigned> presetStatus()
    {
        const QByteArray env = qgetenv("ZELMORA_TRACKING_STATUS");
        if (env.isEmpty())
            return std::nullopt;
        const QString text = QString::fromLocal8Bit(env);
        const auto status = TrackingManager::parseStatus(text);
        if (!status) {
            static std::once_flag told;
            std::call_once(told, [&text] {
                qWarning().nospace() << "ZELMORA_TRACKING_STATUS=" << text
                                     << " is not a tracking status (authorized, denied, restricted, notDetermined"
                                        " or a number); it is ignored";
            });
        }
        return status;
    }

    static void deliver(TrackingCompletion completion, unsigned status)
    {
        QThreadPool::globalInstance()->start([completion = std::move(completion), status] { completion(status); });
    }

    void showPrompt()
    {
        if (m_prompt)
            return;
        if (!m_engine) {
            m_engine = std::make_unique<QQmlEngine>();
            m_engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        }
        installPromptAccessibility();
        const PromptWording wording = promptWording();
        QQmlComponent component(m_engine.get(),
                                QUrl(QStringLiteral("qrc:/qt/qml/Zelmora/platform/tracking/TrackingPrompt.qml")));
        QObject *object = component.createWithInitialProperties({
            {QStringLiteral("question"), wording.question},
            {QStringLiteral("explanation"), wording.explanation},
            {QStringLiteral("askNotToTrackText"), wording.askNotToTrack},
            {QStringLiteral("allowText"), wording.allow},
            {QStringLiteral("rightToLeft"), wording.rightToLeft},
        });
        auto *prompt = qobject_cast<QQuickWindow *>(object);
        if (!prompt) {
            qWarning().noquote() << component.errorString();
            delete object;
            answer(TrackingNotDetermined, false);
            return;
        }
        m_prompt = prompt;
        auto *relay = new PromptRelay([this](PromptEnd how) {
            switch (how.kind) {
            case PromptEnd::Chosen:
                answer(how.status, true);
                break;
            case PromptEnd::Closed:
                // No choice: not determined, and nothing kept, so the next request asks.
                answer(TrackingNotDetermined, false);
                break;
            case PromptEnd::Quit:
                // The app ends: nothing is kept and the requests end unanswered.
                m_prompt = nullptr;
                m_waiting.clear();
                break;
            }
        });
        relay->setParent(prompt);
        QObject::connect(prompt, SIGNAL(answered(int)), relay, SLOT(onAnswered(int)));
        QObject::connect(prompt, SIGNAL(dismissed()), relay, SLOT(onDismissed()));

        // Over the app's window, modal to it and centred on it, whatever the window
        // manager does (or with none, where the last window mapped is on top).
        QQuickWindow *app = Application::shared().firstWindow();
        if (!app) {
            prompt->setModality(Qt::ApplicationModal);
            placeOver(prompt, nullptr);
            prompt->show();
            return;
        }
        prompt->setTransientParent(app);
        prompt->setModality(Qt::WindowModal);
        const QPointer<QQuickWindow> guard(prompt);
        const auto place = [guard, app] {
            if (guard)
                placeOver(guard, app);
        };
        for (auto signal : {&QWindow::xChanged, &QWindow::yChanged, &QWindow::widthChanged, &QWindow::heightChanged})
            QObject::connect(app, signal, prompt, place);
        QObject::connect(prompt, &QWindow::widthChanged, prompt, place);
        QObject::connect(prompt, &QWindow::heightChanged, prompt, place);
        QObject::connect(app, &QWindow::visibleChanged, prompt, [guard](bool visible) {
            if (guard && visible)
                guard->raise();
        });
        // The prompt keeps the keyboard while it stands: a click on the blocked app window
        // hands the activation back to it. Once it has gone the app window is activated
        // again, which no one else does where there is no window manager.
        QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged, prompt, [guard, app](QWindow *focus) {
            if (guard && guard->isVisible() && focus == app)
                guard->requestActivate();
        });
        QObject::connect(prompt, &QObject::destroyed, app, [app] {
            if (app->isVisible())
                app->requestActivate();
        });
        // Shown once the app's window is on screen, so that it is mapped after it.
        const auto present = [guard, app] {
            if (!guard)
                return;
            placeOver(guard, app);
            guard->show();
            guard->raise();
            guard->requestActivate();
        };
        if (app->isExposed())
            present();
        else
            QObject::connect(app, &QQuickWindow::frameSwapped, prompt, present, Qt::SingleShotConnection);
    }

    // Centres the prompt on the app's window (on the screen when there is none), no wider
    // than the window leaves room for.
    static void placeOver(QQuickWindow *prompt, QWindow *app)
    {
        QRect area = app ? app->geometry() : QRect();
        if (area.isEmpty() && prompt->screen())
            area = prompt->screen()->availableGeometry();
        prompt->setProperty("availableWidth", area.width());
        prompt->setPosition(area.x() + (area.width() - prompt->width()) / 2,
                            area.y() + (area.height() - prompt->height()) / 2);
    }

    void answer(unsigned status, bool keep)
    {
        if (keep) {
            // Written only to a regular file, or where there is none yet: never through to
            // a pipe or a device.
            bool kept = false;
            if (fileKind(settingsFile()) != FileKind::Other) {
                QSettings settings(settingsFile(), QSettings::IniFormat);
                settings.setValue(QStringLiteral("status"), status);
                settings.sync();
                kept = settings.status() == QSettings::NoError;
            }
            if (!kept) {
                qWarning().noquote() << QStringLiteral(
                                            "The tracking answer could not be kept in %1; it holds for this run only")
                                            .arg(settingsFile());
                m_unkeptAnswer = status;
            }
        }
        m_prompt = nullptr;
        auto waiting = std::move(m_waiting);
        m_waiting.clear();
        for (auto &completion : waiting)
            deliver(std::move(completion), status);
    }

    QString m_settingsFile;
    std::unique_ptr<QQmlEngine> m_engine;
    QPointer<QQuickWindow> m_prompt;
    std::optional<unsigned> m_unkeptAnswer;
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
    static DesktopTracking desktop({});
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

std::unique_ptr<TrackingBackend> TrackingManager::makeDesktopBackend(const QString &settingsFile)
{
    return std::make_unique<DesktopTracking>(settingsFile);
}

QString TrackingManager::defaultSettingsFile()
{
    // Where QSettings keeps the user's INI file of that organisation and application,
    // worked out without making one: a QSettings reads its file as it is made.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/zelmora-platform/tracking.ini");
}

} // namespace zelmora::platform

#include "tracking.moc"
