#pragma once

#include <QHash>
#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QUrl>

#include "platform/webview/webview.h"

namespace zelmora::platform {

// The desktop web view, as closed as a phone's: a page is served from a URL scheme of the
// app's own (its bytes exactly as given, of any size), reads files only under the folder
// it was given as its base, and reaches no network. Every request of the web engine that
// is not for the page's own scheme and origin is blocked.
//
// The URL scheme of served pages. A page's URL is SCHEME://pN/ (its own origin); a
// relative reference in it, such as "cup.svg", resolves to SCHEME://pN/cup.svg and is read
// from the page's folder.
inline constexpr char webViewPageScheme[] = "zelmora-page";

// The pages that web views show through the scheme.
class WebViewSandbox : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    explicit WebViewSandbox(QObject *parent = nullptr);
    ~WebViewSandbox() override;

    static WebViewSandbox *create(QQmlEngine *, QJSEngine *);
    static WebViewSandbox &shared();

    // Serves html as the page of `view`, replacing the page it served before, with
    // `baseUrl`, a folder's file URL, as the only folder it may read. Returns the page's
    // URL, for the view to load.
    Q_INVOKABLE QUrl publish(QObject *view, const QString &html, const QUrl &baseUrl);
    // Drops the page of `view`.
    Q_INVOKABLE void release(QObject *view);
    // Whether a navigation of a page's main frame to `url` may go ahead: only the load of
    // the page last published for `view`, once.
    Q_INVOKABLE bool allowsNavigation(QObject *view, const QUrl &url);

    struct Page
    {
        QByteArray bytes;
        QString folder;
    };
    // The page served under that host, if any.
    bool page(const QString &host, Page *page) const;

private:
    bool installOnDefaultProfile();

    struct Entry
    {
        QString host;
        bool loadAllowed = false;
    };
    QHash<QObject *, Entry> m_views;
    QHash<QString, Page> m_pages;
    quint64 m_next = 0;
    bool m_installed = false;
};

} // namespace zelmora::platform
