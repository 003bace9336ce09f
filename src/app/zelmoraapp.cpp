#include "app/zelmoraapp.h"

#include "app/circlelogopainter.h"
#include "app/globalvariables.h"
#include "platform/adclient/adclient.h"
#include "platform/application/application.h"
#include "platform/application/quitsignals.h"
#include "platform/bundle/bundle.h"
#include "platform/console/console.h"
#include "platform/toolkit/toolkit.h"
#include "platform/webview/webview.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QIcon>
#include <QImageReader>
#include <QLoggingCategory>
#include <QPixmap>
#include <QPointer>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickView>
#include <QRegularExpression>
#include <QSGRendererInterface>
#include <QScreen>
#include <QThreadPool>
#include <QTimer>
#include <functional>
#include <unistd.h>

namespace zelmora {
namespace {

// The web engine's own notices that say nothing to a user of the app: its type registration
// notes about value types, its note that it was set up after the application object (the
// app sets up what it needs itself, see prepareProcess), and its note that there is no
// graphics backend on a display without OpenGL (it then draws in software). They are logged
// on an informational category instead, off unless a logging rule turns it on.
Q_LOGGING_CATEGORY(webEngineNotices, "zelmora.webengine.notices", QtInfoMsg)

QtMessageHandler previousMessageHandler = nullptr;

bool isWebEngineNotice(const QString &message)
{
    static const QRegularExpression notices(
        QStringLiteral("^(QWebEngine\\w+ is neither a QObject, nor default- and copy-constructible\\b"
                       "|QtWebEngineQuick::initialize\\(\\) called with QCoreApplication object already created\\b"
                       "|No suitable graphics backend found$)"));
    return notices.match(message).hasMatch();
}

void handleMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg && isWebEngineNotice(message)) {
        if (!webEngineNotices().isInfoEnabled())
            return;
        QMessageLogContext notice(context.file, context.line, context.function, webEngineNotices().categoryName());
        previousMessageHandler(QtInfoMsg, notice, message);
        return;
    }
    previousMessageHandler(type, context, message);
}

// Draws the icon file at the sizes a desktop shows a window's icon at, on a worker thread,
// and hands the pictures to the window on its own thread. The window passes every size to
// the display server at once, so the list stays short.
void setIconOffThread(QQuickView *view, const QString &file)
{
    QThreadPool::globalInstance()->start([window = QPointer<QQuickView>(view), file] {
        QList<QImage> images;
        for (int size : {16, 32, 48, 64, 128}) {
            QImageReader reader(file);
            reader.setScaledSize(QSize(size, size));
            const QImage image = reader.read();
            if (!image.isNull())
                images << image;
        }
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [window, images] {
                if (!window || images.isEmpty())
                    return;
                QIcon icon;
                for (const QImage &image : images)
                    icon.addPixmap(QPixmap::fromImage(image));
                window->setIcon(icon);
            },
            Qt::QueuedConnection);
    });
}

} // namespace

ZelmoraApp::ZelmoraApp()
    : m_globalVariables(std::make_unique<GlobalVariables>()), m_engine(std::make_unique<QQmlEngine>())
{
    m_engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    // Qt Quick registers its QML types at the first "import QtQuick", which the home screen
    // makes on the loader's thread once the window is shown. Its accessibility looks up an
    // item's Accessible properties through the registered type, once for the run: asked
    // before the types were there, it finds none ever after, and every item reaches a screen
    // reader without its name or state. Register them here, before any window exists.
    QQmlComponent(m_engine.get()).setData("import QtQuick\nQtObject {}", QUrl());
    // Qt.quit() from the quit key ends the app's event loop.
    connect(m_engine.get(), &QQmlEngine::quit, QCoreApplication::instance(), &QCoreApplication::quit,
            Qt::QueuedConnection);
    platform::Toolkit::installButtonKeys();
}

ZelmoraApp::~ZelmoraApp()
{
    for (auto &window : m_windows)
        delete window.data();
}

QSize ZelmoraApp::fittingWindowSize(const QRect &availableGeometry, const QMargins &frameMargins)
{
    const QSize room = availableGeometry.size().shrunkBy(frameMargins).expandedTo(QSize(1, 1));
    return QSize(390, 844).boundedTo(room);
}

QSize ZelmoraApp::minimumWindowSize(const QRect &availableGeometry, const QMargins &frameMargins)
{
    const QSize room = availableGeometry.size().shrunkBy(frameMargins).expandedTo(QSize(1, 1));
    return QSize(320, 568).boundedTo(room);
}

QQuickView *ZelmoraApp::createWindow(QSize size)
{
    auto *view = new QQuickView(m_engine.get(), nullptr);
    view->setResizeMode(QQuickView::SizeRootObjectToView);
    view->setTitle(QStringLiteral("زلمورا"));
    view->setColor(Qt::white);
    // The smallest phone screen that the layout is made for.
    view->setMinimumSize(QSize(320, 568));
    view->resize(size);
    m_windows.emplace_back(view);
    return view;
}

void ZelmoraApp::buildContent(QQuickView *view)
{
    // The icon and the screens behind the home screen's buttons wait for the first frame:
    // reading the icon probes every image plugin, and the chapter screen brings in the web
    // view's modules.
    // Both start from the event loop once the frame is on screen. The icon is drawn at its
    // sizes on a worker thread, so that the window takes ready pictures; the screens are
    // compiled on the QML loader's thread.
    connect(
        view, &QQuickWindow::frameSwapped, view,
        [view] {
            QTimer::singleShot(0, view, [view] {
                setIconOffThread(view, platform::Bundle::main().imageURL(QStringLiteral("app_icon")).toLocalFile());
                if (QQuickItem *root = view->rootObject())
                    QMetaObject::invokeMethod(root, "prepareDestinations");
            });
        },
        Qt::SingleShotConnection);
    // The web engine is not started here: the chapter screen starts it (WebEngine.start), so
    // that a run that never reads a text never pays for it.
    view->contentItem()->setSize(view->size());
    // The window's root item (its "root view controller") is its content item, which
    // exists before the root view is built, as the platform's hosting controller does.
    platform::Application::shared().registerWindow(view, view->contentItem());
    makeRootView(view);
}

QQuickView *ZelmoraApp::openWindow(QSize size)
{
    QQuickView *view = createWindow(size);
    buildContent(view);
    return view;
}

namespace {

// Builds a window's root view at its first exposure, after fitting the window to the room
// its screen leaves around its frame. A window manager may tell the frame only after the
// window is shown: the window is fitted again whenever it is moved (as it is when framed),
// for as long as it keeps the size the app chose; a size that the user or the window
// manager set stays.
class ScreenFit : public QObject
{
public:
    ScreenFit(QQuickView *view, QSize placed, std::function<void()> build)
        : QObject(view), m_view(view), m_placed(placed), m_build(std::move(build))
    {
        view->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_view)
            return false;
        if (event->type() == QEvent::Expose && m_view->isExposed() && m_build) {
            fit();
            auto build = std::move(m_build);
            m_build = nullptr;
            build();
        } else if (event->type() == QEvent::Move && !m_build) {
            fit();
        }
        return false;
    }

private:
    void fit()
    {
        if (m_view->size() != m_placed) {
            m_view->removeEventFilter(this);
            return;
        }
        QScreen *screen = m_view->screen();
        if (!screen)
            return;
        const QRect available = screen->availableGeometry();
        const QMargins frame = m_view->frameMargins();
        m_view->setMinimumSize(ZelmoraApp::minimumWindowSize(available, frame));
        const QSize fitted = ZelmoraApp::fittingWindowSize(available, frame);
        if (fitted != m_view->size()) {
            m_placed = fitted;
            m_view->resize(fitted);
        }
    }

    QQuickView *m_view;
    QSize m_placed;
    std::function<void()> m_build;
};

} // namespace

QQuickView *ZelmoraApp::showWindow()
{
    QScreen *screen = QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 390, 844);
    const QSize size = fittingWindowSize(available, {});
    QQuickView *view = createWindow(size);
    view->setMinimumSize(minimumWindowSize(available, {}));
    new ScreenFit(view, size, [this, view] { buildContent(view); });
    view->show();
    return view;
}

QQuickItem *ZelmoraApp::makeRootView(QQuickView *window)
{
    window->setInitialProperties({{QStringLiteral("globalVariables"), QVariant::fromValue(m_globalVariables.get())}});
    window->setSource(QUrl(QStringLiteral("qrc:/qt/qml/Zelmora/app/ContentView.qml")));
    QQuickItem *root = window->rootObject();
    if (!root) {
        for (const auto &error : window->errors())
            qCritical().noquote() << error.toString();
        qFatal("The home screen could not be loaded");
    }
    connect(root, SIGNAL(appeared()), this, SLOT(startServices()));
    return root;
}

void ZelmoraApp::startServices()
{
    platform::ads::MobileAds::shared().start();
}

void configureGuiApplication()
{
    QGuiApplication::setApplicationName(QStringLiteral("Zelmora"));
    QGuiApplication::setOrganizationName(QStringLiteral("Zelmora"));
    // The installed desktop entry: the desktop shows the entry's name and icon for the window.
    QGuiApplication::setDesktopFileName(QStringLiteral("zelmora"));
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    // Emoji are drawn from the colour emoji font, whole sequences (skin tones, joined
    // emoji) from the one font, where the Arabic font has no glyph for them.
    QFont::insertSubstitution(QStringLiteral("Noto Sans Arabic"), QStringLiteral("Noto Color Emoji"));
    QFont font(QStringLiteral("Noto Sans Arabic"));
    font.setPixelSize(17);
    QGuiApplication::setFont(font);
}

void prepareProcess()
{
    // The libraries' informational lines (the web engine's report of its set-up, its
    // notice that the sandbox is off) stay off standard error. QT_LOGGING_RULES is read
    // after these rules, so a user can turn any of them back on.
    QLoggingCategory::setFilterRules(QStringLiteral("*.info=false"));
    if (!previousMessageHandler)
        previousMessageHandler = qInstallMessageHandler(handleMessage);
    if (getuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // On Linux the web engine hands a page's accessibility tree (its headings, paragraphs
    // and pictures' alt text) to assistive technology only when this is set; it builds the
    // tree only while assistive technology is active, so it costs nothing otherwise.
    if (!qEnvironmentVariableIsSet("QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY"))
        qputenv("QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY", "1");
    // What the web engine needs before the application object exists, set here so that
    // the engine itself loads only when the first web view is made, after the first frame.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    platform::registerWebViewScheme();
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGLRhi);
}

int ZelmoraApp::main(int argc, char *argv[])
{
    prepareProcess();
    QGuiApplication application(argc, argv);
    platform::quitOnTerminationSignals();
    // The first picture the home screen shows makes Qt Quick load every image format
    // plugin; load them on a worker thread meanwhile, while the home screen's modules load
    // on this one.
    QThreadPool::globalInstance()->start([] { (void)QImageReader::supportedImageFormats(); });
    // The round logo is drawn at a quarter of its size; decode it meanwhile too.
    CircleLogoPainter::prefetch(platform::Bundle::main().imageURL(QStringLiteral("logo")).toLocalFile(), 0.25);
    configureGuiApplication();

    ZelmoraApp app;
    app.showWindow();
    return application.exec();
}

} // namespace zelmora
