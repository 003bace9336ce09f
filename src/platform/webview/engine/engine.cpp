#include "engine.h"

#include <QBuffer>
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

namespace {

// Serves a page's bytes at its root and the files of its folder below it.
class Handler : public QWebEngineUrlSchemeHandler
{
public:
    Handler(QObject *sandbox, const QString &scheme, ZelmoraPageLookup lookup)
        : QWebEngineUrlSchemeHandler(sandbox), m_sandbox(sandbox), m_scheme(scheme), m_lookup(lookup)
    {
    }

    void requestStarted(QWebEngineUrlRequestJob *job) override
    {
        const QUrl url = job->requestUrl();
        QByteArray bytes;
        QString folder;
        if (job->requestMethod() != "GET" || !m_lookup(m_sandbox, url.host(), &bytes, &folder)) {
            job->fail(QWebEngineUrlRequestJob::UrlNotFound);
            return;
        }
        // Only the page itself and the files of its folder are served to it.
        const QUrl initiator = job->initiator();
        if (!initiator.isEmpty() && (initiator.scheme() != m_scheme || initiator.host() != url.host())) {
            job->fail(QWebEngineUrlRequestJob::RequestDenied);
            return;
        }
        const QString path = url.path();
        if (path.isEmpty() || path == QLatin1String("/")) {
            auto *buffer = new QBuffer(job);
            buffer->setData(bytes);
            job->reply("text/html", buffer);
            return;
        }
        if (folder.isEmpty()) {
            job->fail(QWebEngineUrlRequestJob::UrlNotFound);
            return;
        }
        // The file must lie inside the folder once every link and ".." is followed.
        const QString root = QFileInfo(folder).canonicalFilePath();
        const QString file = QFileInfo(folder + path).canonicalFilePath();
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
    QObject *m_sandbox;
    QString m_scheme;
    ZelmoraPageLookup m_lookup;
};

// Lets through only a page's requests for its own origin.
class Interceptor : public QWebEngineUrlRequestInterceptor
{
public:
    Interceptor(QObject *parent, const QString &scheme) : QWebEngineUrlRequestInterceptor(parent), m_scheme(scheme) {}

    void interceptRequest(QWebEngineUrlRequestInfo &info) override
    {
        const QUrl url = info.requestUrl();
        const QUrl firstParty = info.firstPartyUrl();
        // A page loaded as a string with a base location (the web view's plain loadHtml)
        // is not served by us: it gets no subresource at all.
        if (url.scheme() != m_scheme) {
            info.block(true);
            return;
        }
        if (info.resourceType() != QWebEngineUrlRequestInfo::ResourceTypeMainFrame &&
            (firstParty.scheme() != m_scheme || firstParty.host() != url.host()))
            info.block(true);
    }

private:
    QString m_scheme;
};

} // namespace

extern "C" {

Q_DECL_EXPORT void zelmora_webengine_register(const char *name)
{
    QWebEngineUrlScheme scheme(name);
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    // A secure context of its own: not local, so no file URL can be read from it.
    scheme.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::CorsEnabled);
    QWebEngineUrlScheme::registerScheme(scheme);
}

Q_DECL_EXPORT QObject *zelmora_webengine_install(QObject *sandbox, const char *name, ZelmoraPageLookup lookup)
{
    const QString scheme = QString::fromLatin1(name);
    QQuickWebEngineProfile *profile = QQuickWebEngineProfile::defaultProfile();
    profile->installUrlSchemeHandler(name, new Handler(sandbox, scheme, lookup));
    profile->setUrlRequestInterceptor(new Interceptor(sandbox, scheme));
    return profile;
}
}
