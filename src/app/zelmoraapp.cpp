#include "app/zelmoraapp.h"

#include "app/circlelogopainter.h"
#include "app/globalvariables.h"
#include "platform/adclient/adclient.h"
#include "platform/application/application.h"
#include "platform/bundle/bundle.h"
#include "platform/console/console.h"
#include "platform/toolkit/toolkit.h"
#include "platform/webview/webview.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QIcon>
#include <QImageReader>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickView>
#include <QSGRendererInterface>
#include <QThreadPool>
#include <QTimer>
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
    static const QRegularExpression notices(QStringLiteral(
        "^(QWebEngine\\w+ is neither a QObject, nor default- and copy-constructible\\b"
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

} // namespace

ZelmoraApp::ZelmoraApp()
    : m_globalVariables(std::make_unique<GlobalVariables>()), m_engine(std::make_unique<QQmlEngine>())
{
    m_engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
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

QQuickView *ZelmoraApp::openWindow(QSize size)
{
    auto *view = new QQuickView(m_engine.get(), nullptr);
    view->setResizeMode(QQuickView::SizeRootObjectToView);
    view->setTitle(QStringLiteral("زلمورا"));
    // The icon and the screens behind the home screen's buttons wait for the first frame:
    // reading the icon probes every image plugin, and the chapter screen brings in the web
    // view's modules.
    // Both run from the event loop once the frame is on screen.
    connect(view, &QQuickWindow::frameSwapped, view, [view] {
        QTimer::singleShot(0, view, [view] {
            view->setIcon(QIcon(platform::Bundle::main().imageURL(QStringLiteral("app_icon")).toLocalFile()));
            if (QQuickItem *root = view->rootObject())
                QMetaObject::invokeMethod(root, "loadDestinations");
        });
    }, Qt::SingleShotConnection);
    // The web engine starts once the home screen is up, so that it is running before the
    // first text is opened.
    connect(view, &QQuickWindow::frameSwapped, this, [this] {
        QTimer::singleShot(0, this, [this] { platform::startWebEngine(*m_engine); });
    }, Qt::SingleShotConnection);
    view->setColor(Qt::white);
    // The smallest phone screen that the layout is made for.
    view->setMinimumSize(QSize(320, 568));
    view->resize(size);
    view->contentItem()->setSize(view->size());
    // The window's root item (its "root view controller") is its content item, which
    // exists before the root view is built, as the platform's hosting controller does.
    platform::Application::shared().registerWindow(view, view->contentItem());
    makeRootView(view);
    m_windows.emplace_back(view);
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
    QQuickStyle::setStyle(QStringLiteral("Basic"));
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
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGLRhi);
}

int ZelmoraApp::main(int argc, char *argv[])
{
    prepareProcess();
    QGuiApplication application(argc, argv);
    // The first picture the home screen shows makes Qt Quick load every image format
    // plugin; load them on a worker thread meanwhile, while the home screen's modules load
    // on this one.
    QThreadPool::globalInstance()->start([] { (void)QImageReader::supportedImageFormats(); });
    // The round logo is drawn at a quarter of its size; decode it meanwhile too.
    CircleLogoPainter::prefetch(platform::Bundle::main().imageURL(QStringLiteral("logo")).toLocalFile(), 0.25);
    QGuiApplication::setApplicationName(QStringLiteral("Zelmora"));
    QGuiApplication::setOrganizationName(QStringLiteral("Zelmora"));
    // The installed desktop entry: the desktop shows the entry's name and icon for the window.
    QGuiApplication::setDesktopFileName(QStringLiteral("zelmora"));
    configureGuiApplication();

    ZelmoraApp app;
    QQuickView *window = app.openWindow();
    window->show();
    return application.exec();
}

} // namespace zelmora
