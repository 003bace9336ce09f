#pragma once

// The entry points of the web engine library (libzelmora_webengine), which the app loads at
// run time the first time a web view is about to be made, so that the web engine's own
// libraries stay out of the app's start-up. Plain C functions, looked up by name.

#include <QByteArray>
#include <QString>

class QObject;

extern "C" {

// Looks up the page served under `host`: its bytes and the folder its files are read from.
// Returns false when there is no such page.
using ZelmoraPageLookup = bool (*)(QObject *sandbox, const QString &host, QByteArray *bytes, QString *folder);

// Registers the URL scheme `scheme` that pages are served from. Must run before any web
// engine object is made: the web engine ignores later registrations.
using ZelmoraWebEngineRegister = void (*)(const char *scheme);
inline constexpr char zelmoraWebEngineRegister[] = "zelmora_webengine_register";

// Serves the scheme on the default profile of the web views, with `lookup` answering for
// `sandbox`, and blocks every request not for a page's own scheme and origin. Returns the
// profile (a QQuickWebEngineProfile).
using ZelmoraWebEngineInstall = QObject *(*)(QObject *sandbox, const char *scheme, ZelmoraPageLookup lookup);
inline constexpr char zelmoraWebEngineInstall[] = "zelmora_webengine_install";
}
