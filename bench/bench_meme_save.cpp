// The meme maker's save as the user waits for it, at scale 1 and at scale 2: from the
// tap on the save button to the picture complete on disk, against a bare program
// (meme_save_bare) that grabs the same window and writes the same PNG on its main thread;
// and how long the save button's action holds the app's main thread, against that
// program's bare grabWindow(). Both sides have the pointer resting on the save button. The app's side runs in a process
// of its own (this program with
// --app-worker), so that each side has its own screen scale; the two processes take
// turns, one save at a time, so that both see the same machine load.
#include "memes/memesavebench.h"
#include "platform/album/album.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

using namespace zelmora::bench;

namespace {

constexpr double target = 1.3;
constexpr int warmups = 3;
constexpr int samples = 31;

// When the save button's action starts and ends: the button emits `released` just before
// `clicked`, and its own `clicked` handler runs before any connection made here.
class ActionClock : public QObject
{
    Q_OBJECT
public:
    std::chrono::steady_clock::time_point released, clicked;

public slots:
    void onReleased() { released = std::chrono::steady_clock::now(); }
    void onClicked() { clicked = std::chrono::steady_clock::now(); }
};

// The app's side: a tap on the save button, then a wait for the album's write.
int appWorker(int argc, char *argv[])
{
    prepareProcess();
    QGuiApplication application(argc, argv);
    configureApplication();
    MemeMakerWindow screen;
    if (!openMemeMaker(screen))
        return 1;
    const QPoint tap =
        screen.saveButton->mapToScene(QPointF(screen.saveButton->width() / 2, screen.saveButton->height() / 2))
            .toPoint();
    const QDir album(zelmora::platform::PhotoAlbum::folder());
    ActionClock clock;
    QObject::connect(screen.saveButton, SIGNAL(released()), &clock, SLOT(onReleased()));
    QObject::connect(screen.saveButton, SIGNAL(clicked()), &clock, SLOT(onClicked()));

    return serveSaves([&] {
        const auto start = std::chrono::steady_clock::now();
        clock.released = clock.clicked = {};
        QTest::mouseClick(screen.window, Qt::LeftButton, Qt::NoModifier, tap);
        zelmora::platform::PhotoAlbum::shared().waitForWrites();
        const double blocked = std::chrono::duration<double, std::milli>(clock.clicked - clock.released).count();
        SaveTimes times{msSince(start), clock.released < clock.clicked ? blocked : -1.0, 0};
        const QFileInfoList saved = album.entryInfoList(QDir::Files | QDir::Hidden);
        if (saved.size() != 1)
            std::fprintf(stderr, "bench_meme_save: %lld files after one save\n", static_cast<long long>(saved.size()));
        for (const QFileInfo &file : saved) {
            times.bytes = file.size();
            QFile::remove(file.filePath());
        }
        return times;
    });
}

class Worker
{
public:
    Worker(const QString &name, const QString &program, const QStringList &arguments, int scale, const QString &home)
        : m_name(name)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::number(scale));
        // The two sides must write the same file byte for byte: both draw offscreen, with
        // the same rasteriser, whatever display the other benchmarks run on.
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("HOME"), home);
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
        environment.remove(QStringLiteral("XDG_PICTURES_DIR"));
        m_process.setProcessEnvironment(environment);
        m_process.start(program, arguments);
    }

    ~Worker()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.write("quit\n");
            if (!m_process.waitForFinished(30000))
                m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

    bool ready() { return readLine().has_value(); }

    std::optional<SaveTimes> save()
    {
        m_process.write("save\n");
        const auto line = readLine();
        if (!line)
            return std::nullopt;
        SaveTimes times;
        long long bytes = 0;
        if (std::sscanf(line->constData(), "result %lf %lf %lld", &times.totalMs, &times.blockedMs, &bytes) != 3)
            return std::nullopt;
        times.bytes = bytes;
        return times;
    }

    // What went wrong, for the report of a failed run.
    void complain()
    {
        std::fprintf(stderr, "bench_meme_save: the %s stopped answering\n%s\n", qPrintable(m_name),
                     m_process.readAllStandardError().right(4000).constData());
    }

private:
    // The next line that starts with "ready" or "result"; other output is passed over.
    std::optional<QByteArray> readLine()
    {
        for (;;) {
            while (!m_process.canReadLine()) {
                if (!m_process.waitForReadyRead(120000))
                    return std::nullopt;
            }
            const QByteArray line = m_process.readLine().trimmed();
            if (line == "ready" || line.startsWith("result "))
                return line;
        }
    }

    QString m_name;
    QProcess m_process;
};

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct Measure
{
    QString name;
    double app;
    double bare;
};

bool measureAtScale(int scale, std::vector<Measure> &measures)
{
    QTemporaryDir appHome, bareHome;
    const QString self = QCoreApplication::applicationFilePath();
    const QString bareProgram = QCoreApplication::applicationDirPath() + QStringLiteral("/meme_save_bare");
    Worker app(QStringLiteral("app"), self, {QStringLiteral("--app-worker")}, scale, appHome.path());
    Worker bare(QStringLiteral("bare program"), bareProgram, {}, scale, bareHome.path());
    if (!app.ready()) {
        app.complain();
        return false;
    }
    if (!bare.ready()) {
        bare.complain();
        return false;
    }

    std::vector<double> appTotal, bareTotal, appBlocked, bareGrab;
    qint64 appBytes = 0, bareBytes = 0;
    for (int i = 0; i < warmups + samples; ++i) {
        // Alternating which goes first.
        std::optional<SaveTimes> a, b;
        if (i % 2 == 0) {
            a = app.save();
            b = bare.save();
        } else {
            b = bare.save();
            a = app.save();
        }
        if (!a)
            app.complain();
        if (!b)
            bare.complain();
        if (!a || !b)
            return false;
        if (a->blockedMs < 0) {
            std::fprintf(stderr, "bench_meme_save: the tap did not reach the save button\n");
            return false;
        }
        if (i < warmups)
            continue;
        appTotal.push_back(a->totalMs);
        appBlocked.push_back(a->blockedMs);
        bareTotal.push_back(b->totalMs);
        bareGrab.push_back(b->blockedMs);
        appBytes = a->bytes;
        bareBytes = b->bytes;
    }
    if (appBytes != bareBytes || appBytes == 0) {
        std::fprintf(stderr, "bench_meme_save: at scale %d the app wrote %lld bytes and the bare program %lld\n", scale,
                     static_cast<long long>(appBytes), static_cast<long long>(bareBytes));
        return false;
    }
    measures.push_back({QStringLiteral("meme save, tap to picture complete on disk, scale %1, vs bare program grabbing "
                                       "the window and writing the same PNG")
                            .arg(scale),
                        median(appTotal), median(bareTotal)});
    measures.push_back({QStringLiteral("meme save, main thread held by the save button's action, scale %1, vs bare "
                                       "grabWindow()")
                            .arg(scale),
                        median(appBlocked), median(bareGrab)});
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc > 1 && qstrcmp(argv[1], "--app-worker") == 0)
        return appWorker(argc, argv);

    // Quiets the web engine library, which this program links but does not use.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QCoreApplication application(argc, argv);
    std::vector<Measure> measures;
    for (int scale : {1, 2}) {
        if (!measureAtScale(scale, measures)) {
            std::printf("MISSED: meme save at scale %d: the measure could not be taken\n", scale);
            return 1;
        }
    }
    int status = 0;
    for (const Measure &measure : measures) {
        const double ratio = measure.app / measure.bare;
        std::printf("%s: %.2fx (median %.2f ms vs %.2f ms, target <= %.1fx)\n", qPrintable(measure.name), ratio,
                    measure.app, measure.bare, target);
        if (ratio > target) {
            std::printf("MISSED: %s: %.2fx > %.1fx\n", qPrintable(measure.name), ratio, target);
            status = 1;
        }
    }
    std::fflush(stdout);
    return status;
}

#include "bench_meme_save.moc"
