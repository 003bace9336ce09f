#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QUrl>

namespace zelmora {

// The fixed start of every reader page, up to the open table rule.
QString detailPageHead();
// A double in its default text form: the shortest digits that read back as the same
// number, with a decimal point and at least one digit after it (390.0, 320.5, 0.0,
// 100000.0, 0.0001); in exponent form below 0.0001 and from 1e16 up (1e-05, 1e+16).
QString doubleDescription(double value);
// The reader's whole page for a web view of that width (points), with the title as its
// level-2 heading and the record's HTML as its body, joined in as given.
QString assembleDetailPage(double width, const QString &title, const QString &html);
// The base location of reader pages: the bundle's `pics` folder as a file URL (with a
// trailing slash when it is a folder, so that bare picture names resolve inside it).
QUrl detailPageBaseURL();

// The reader's page operations for QML.
class DetailPage : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    Q_INVOKABLE QString assemble(double width, const QString &title, const QString &html) const
    {
        return assembleDetailPage(width, title, html);
    }
    Q_INVOKABLE QUrl baseURL() const { return detailPageBaseURL(); }
};

} // namespace zelmora
