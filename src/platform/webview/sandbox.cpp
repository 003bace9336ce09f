#include "platform/webview/sandbox.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QQuickWebEngineProfile>
#include <QWebEngineUrlRequestInfo>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>

namespace zelmora::platform {

void registerWebViewScheme()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    QWebEngineUrlScheme scheme(webViewPageScheme);
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    // A secure context of its own: not local, so no file URL can be read from it.
    scheme.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::CorsEnabled);
    QWebEngineUrlScheme::registerScheme(scheme);

    // What never goes through a request: WebRTC's own UDP and TCP sockets (with no proxy,
    // none at all), host names looked up ahead, and connections opened ahead of a request.
    // No host name resolves, so nothing can be reached even by an address.
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    flags += " --force-webrtc-ip-handling-policy=disable_non_proxied_udp"
             " --webrtc-ip-handling-policy=disable_non_proxied_udp"
             " --dns-prefetch-disable"
             " --host-resolver-rules=\"MAP * ~NOTFOUND\"";
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags.trimmed());
}

// Serves a page's bytes at its root and the files of its folder below it.
class WebViewSandbox::Handler : public QWebEngineUrlSchemeHandler
{
public:
    explicit Handler(WebViewSandbox *sandbox) : QWebEngineUrlSchemeHandler(sandbox), m_sandbox(sandbox) {}

    void requestStarted(QWebEngineUrlRequestJob *job) override
    {
        const QUrl url = job->requestUrl();
        Page page;
        if (job->requestMethod() != "GET" || !m_sandbox->page(url.host(), &page)) {
            job->fail(QWebEngineUrlRequestJob::UrlNotFound);
            return;
        }
        // Only the page itself and the files of its folder are served to it.
        const QUrl initiator = job->initiator();
        if (!initiator.isEmpty() &&
            (initiator.scheme() != QLatin1String(webViewPageScheme) || initiator.host() != url.host())) {
            job->fail(QWebEngineUrlRequestJob::RequestDenied);
            return;
        }
        const QString path = url.path();
        if (path.isEmpty() || path == QLatin1String("/")) {
            auto *buffer = new QBuffer(job);
            buffer->setData(page.bytes);
            job->reply("text/html", buffer);
            return;
        }
        if (page.folder.isEmpty()) {
            job->fail(QWebEngineUrlRequestJob::UrlNotFound);
            return;
        }
        // The file must lie inside the folder once every link and ".." is followed.
        const QString root = QFileInfo(page.folder).canonicalFilePath();
        const QString file = QFileInfo(page.folder + path).canonicalFilePath();
        if (root.isEmpty() || file.isEmpty() || !file.startsWith(root + QLatin1Char('/')) ||
            !QFileInfo(file).isFile()) {
            job->fail(QWebEngineUrlRequestJob::UrlNotFound);
            return;
        }
        auto *device = new QFile(file, job);
        if (!device->open(QIODevice::ReadOnly)) {
            job->fail(QWebEngineUrlRequestJob::RequestFailed);
            return;
        }
        job->reply(QMimeDatabase().mimeTypeForFile(file).name().toUtf8(), device);
    }

private:
    WebViewSandbox *m_sandbox;
};

// Lets through only a page's requests for its own origin.
class WebViewSandbox::Interceptor : public QWebEngineUrlRequestInterceptor
{
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;

    void interceptRequest(QWebEngineUrlRequestInfo &info) override
    {
        const QUrl url = info.requestUrl();
        const QUrl firstParty = info.firstPartyUrl();
        const bool ours = url.scheme() == QLatin1String(webViewPageScheme);
        // A page loaded as a string with a base location (the web view's plain loadHtml)
        // is not served by us: it gets no subresource at all.
        if (!ours) {
            info.block(true);
            return;
        }
        if (info.resourceType() != QWebEngineUrlRequestInfo::ResourceTypeMainFrame &&
            (firstParty.scheme() != QLatin1String(webViewPageScheme) || firstParty.host() != url.host()))
            info.block(true);
    }
};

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

void WebViewSandbox::installOnDefaultProfile()
{
    if (m_installed)
        return;
    m_installed = true;
    m_handler = new Handler(this);
    m_interceptor = new Interceptor(this);
    QQuickWebEngineProfile *profile = QQuickWebEngineProfile::defaultProfile();
    profile->installUrlSchemeHandler(webViewPageScheme, m_handler);
    profile->setUrlRequestInterceptor(m_interceptor);
}

QUrl WebViewSandbox::publish(QObject *view, const QString &html, const QUrl &baseUrl)
{
    installOnDefaultProfile();
    if (!m_views.contains(view))
        connect(view, &QObject::destroyed, this, [this, view] { release(view); });
    Entry &entry = m_views[view];
    if (!entry.host.isEmpty())
        m_pages.remove(entry.host);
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
