#include "app/zelmoraapp.h"

#include "app/globalvariables.h"
#include "platform/adclient/adclient.h"
#include "platform/application/application.h"
#include "platform/bundle/bundle.h"
#include "platform/console/console.h"
#include "platform/webview/webview.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QIcon>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickView>
#include <QtWebView/QtWebView>
#include <unistd.h>

namespace zelmora {

ZelmoraApp::ZelmoraApp()
    : m_globalVariables(std::make_unique<GlobalVariables>()), m_engine(std::make_unique<QQmlEngine>())
{
    m_engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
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
    // The icon waits for the first frame: reading it probes every image plugin.
    connect(view, &QQuickWindow::frameSwapped, view, [view] {
        view->setIcon(QIcon(platform::Bundle::main().imageURL(QStringLiteral("app_icon")).toLocalFile()));
    }, Qt::SingleShotConnection);
    // The web engine starts once the home screen is up, so that it is running before the
    // first text is opened.
    connect(view, &QQuickWindow::frameSwapped, this, [this] { platform::startWebEngine(*m_engine); },
            Qt::SingleShotConnection);
    view->setColor(Qt::white);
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

int ZelmoraApp::main(int argc, char *argv[])
{
    if (getuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QtWebView::initialize();
    QGuiApplication application(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Zelmora"));
    QGuiApplication::setOrganizationName(QStringLiteral("Zelmora"));
    configureGuiApplication();

    ZelmoraApp app;
    QQuickView *window = app.openWindow();
    window->show();
    return application.exec();
}

} // namespace zelmora
