/*
 * Keeps the pages that web views show and serves them through the web engine library, which is
 * loaded at run time on the first publish. publish stores a view's html under a fresh host and
 * returns its URL, and allowsNavigation lets the view load that URL once. The library's scheme
 * handler reads the page back through lookUpPage and page(). release, run when a view is
 * destroyed, drops both the view's entry and its page.
 */
#include "platform/webview/sandbox.h"

#include "platform/webview/engine/engine.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>
#include <cstdio>

namespace zelmora::platform {
namespace {

ZelmoraWebEngineInstall s_install = nullptr;

// The lookup handed to the library with this sandbox as its argument, so the cast holds; the page
// is assigned out by value.
bool lookUpPage(QObject *sandbox, const QString &host, QByteArray *bytes, QString *folder)
{
    WebViewSandbox::Page page;
    if (!static_cast<WebViewSandbox *>(sandbox)->page(host, &page))
        return false;
    *bytes = page.bytes;
    *folder = page.folder;
    return true;
}

} // namespace

void registerWebViewScheme()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    // What never goes through a request: WebRTC's own UDP and TCP sockets (with no proxy,
    // none at all), host names looked up ahead, and connections opened ahead of a request.
    // No host name resolves, so nothing can be reached even by an address.
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    flags += " --force-webrtc-ip-handling-policy=disable_non_proxied_udp"
             " --webrtc-ip-handling-policy=disable_non_proxied_udp"
             " --dns-prefetch-disable"
             " --host-resolver-rules=\"MAP * ~NOTFOUND\"";
    // The web engine reads this variable when it starts, so this must run before any web engine
    // object exists; trimmed drops the leading space left when the variable was unset.
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags.trimmed());
}

QString webEngineLibraryPath()
{
    return QDir::cleanPath(QCoreApplication::applicationDirPath() +
                           QStringLiteral("/" ZELMORA_WEBENGINE_FROM_PROGRAM "/libzelmora_webengine.so"));
}

bool loadWebEngine()
{
    // -1 untried, 0 failed, 1 loaded. It is already 0 during the attempt, so a failure is not
    // retried and every later call returns false.
    static int loaded = -1;
    if (loaded >= 0)
        return loaded;
    loaded = 0;
    QLibrary library(webEngineLibraryPath());
    const auto registerScheme = reinterpret_cast<ZelmoraWebEngineRegister>(library.resolve(zelmoraWebEngineRegister));
    s_install = reinterpret_cast<ZelmoraWebEngineInstall>(library.resolve(zelmoraWebEngineInstall));
    if (!registerScheme || !s_install) {
        s_install = nullptr;
        std::fprintf(stderr, "zelmora: the web engine library could not be loaded, no page will show: %s\n",
                     qPrintable(library.errorString()));
        return false;
    }
    // The library stays loaded for the life of the process.
    registerScheme(webViewPageScheme);
    loaded = 1;
    return true;
}

WebViewSandbox::WebViewSandbox(QObject *parent) : QObject(parent) {}

WebViewSandbox::~WebViewSandbox() = default;

WebViewSandbox &WebViewSandbox::shared()
{
    static auto *sandbox = new WebViewSandbox(QCoreApplication::instance());
    return *sandbox;
}

WebViewSandbox *WebViewSandbox::create(QQmlEngine *, QJSEngine *)
{
    WebViewSandbox *sandbox = &shared();
    QJSEngine::setObjectOwnership(sandbox, QJSEngine::CppOwnership);
    return sandbox;
}

bool WebViewSandbox::installOnDefaultProfile()
{
    // On failure m_installed stays false, and later calls return false at once without trying
    // again.
    if (!m_installed && loadWebEngine()) {
        m_installed = true;
        s_install(this, webViewPageScheme, lookUpPage);
    }
    return m_installed;
}

QUrl WebViewSandbox::publish(QObject *view, const QString &html, const QUrl &baseUrl)
{
    if (!installOnDefaultProfile())
        return QUrl();
    if (!m_views.contains(view))
        connect(view, &QObject::destroyed, this, [this, view] { release(view); });
    Entry &entry = m_views[view];
    if (!entry.host.isEmpty())
        m_pages.remove(entry.host);
    // Publishing twice for a view gives p1 then p2. p1 was removed above, so the old URL no longer
    // finds a page.
    entry.host = QStringLiteral("p%1").arg(++m_next);
    entry.loadAllowed = true;
    QString folder;
    if (baseUrl.isLocalFile()) {
        folder = baseUrl.toLocalFile();
        while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
            folder.chop(1);
    }
    m_pages.insert(entry.host, Page{html.toUtf8(), folder});
    QUrl url;
    url.setScheme(QLatin1String(webViewPageScheme));
    url.setHost(entry.host);
    url.setPath(QStringLiteral("/"));
    return url;
}

void WebViewSandbox::release(QObject *view)
{
    const auto it = m_views.constFind(view);
    if (it == m_views.constEnd())
        return;
    m_pages.remove(it->host);
    m_views.erase(it);
}

bool WebViewSandbox::allowsNavigation(QObject *view, const QUrl &url)
{
    const auto it = m_views.find(view);
    if (it == m_views.end() || !it->loadAllowed)
        return false;
    if (url.scheme() != QLatin1String(webViewPageScheme) || url.host() != it->host ||
        (url.path() != QLatin1String("/") && !url.path().isEmpty()) || url.hasQuery() || url.hasFragment())
        return false;
    // The permission is used up here, so a reload or any later navigation is refused until the
    // next publish.
    it->loadAllowed = false;
    return true;
}

bool WebViewSandbox::page(const QString &host, Page *page) const
{
    const auto it = m_pages.constFind(host);
    if (it == m_pages.constEnd())
        return false;
    *page = *it;
    return true;
}

} // namespace zelmora::platform
