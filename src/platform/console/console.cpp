/*
 * One mutex serialises console output and guards the test sink.
 */
#include "platform/console/console.h"

#include <cstdio>
#include <mutex>

namespace zelmora::platform {
namespace {
std::mutex &consoleMutex()
{
    static std::mutex m;
    return m;
}
ConsoleSink &sinkStorage()
{
    static ConsoleSink sink;
    return sink;
}
} // namespace

void printLine(const QString &line)
{
    QByteArray bytes = line.toUtf8();
    bytes.append('\n');
    // Held across the write, the flush and the sink call; a sink must not call printLine or
    // setConsoleSink, because the mutex is not recursive.
    std::lock_guard lock(consoleMutex());
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
    if (sinkStorage())
        sinkStorage()(line);
}

void setConsoleSink(ConsoleSink sink)
{
    std::lock_guard lock(consoleMutex());
    sinkStorage() = std::move(sink);
}

} // namespace zelmora::platform
