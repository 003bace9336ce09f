#pragma once

#include <QString>
#include <functional>

namespace zelmora::platform {

// Writes one diagnostic line (the text and a line feed) to standard output. Lines from
// several threads never interleave.
void printLine(const QString &line);

// A sink that also receives every line, for tests. Pass an empty function to remove it.
using ConsoleSink = std::function<void(const QString &)>;
void setConsoleSink(ConsoleSink sink);

} // namespace zelmora::platform
