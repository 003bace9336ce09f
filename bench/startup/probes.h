#pragma once

// What the start-up benchmark's child processes measure in themselves: the main thread's
// longest stall, and the memory of the process with the helper processes it started.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QObject>
#include <QTimer>
#include <algorithm>
#include <unistd.h>

namespace zelmora::bench {

// Fires a short timer on the main thread and keeps the longest gap between two firings
// beyond the timer's own interval: how long the thread was kept from its events.
class StallProbe : public QObject
{
public:
    explicit StallProbe(QObject *parent = nullptr) : QObject(parent)
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(intervalMs);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            const double now = double(m_clock.nsecsElapsed()) / 1e6;
            m_longest = std::max(m_longest, now - m_last - intervalMs);
            m_last = now;
        });
    }
    void start()
    {
        m_clock.start();
        m_last = 0;
        m_timer.start();
    }
    void stop() { m_timer.stop(); }
    double longestMs() const { return m_longest; }

private:
    static constexpr int intervalMs = 4;
    QTimer m_timer;
    QElapsedTimer m_clock;
    double m_last = 0;
    double m_longest = 0;
};

// Proportional set size, in megabytes, of this process and every process below it (the
// web engine's helpers), from the kernel's per-process accounting.
inline double treeMegabytes()
{
    auto pssKb = [](const QString &pid) {
        QFile file(QStringLiteral("/proc/%1/smaps_rollup").arg(pid));
        if (!file.open(QIODevice::ReadOnly))
            return 0.0;
        for (const QByteArray &line : file.readAll().split('\n'))
            if (line.startsWith("Pss:"))
                return line.mid(4).trimmed().split(' ').first().toDouble();
        return 0.0;
    };
    auto parentOf = [](const QString &pid) {
        QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!file.open(QIODevice::ReadOnly))
            return QString();
        const QByteArray stat = file.readAll();
        // "pid (name) state ppid ...": the name may hold spaces, so read after its ')'.
        const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
        return fields.size() > 1 ? QString::fromLatin1(fields[1]) : QString();
    };
    QStringList tree{QString::number(getpid())};
    const QStringList all = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (bool grew = true; grew;) {
        grew = false;
        for (const QString &pid : all) {
            if (!tree.contains(pid) && tree.contains(parentOf(pid))) {
                tree << pid;
                grew = true;
            }
        }
    }
    double kb = 0;
    for (const QString &pid : tree)
        kb += pssKb(pid);
    return kb / 1024;
}

} // namespace zelmora::bench
