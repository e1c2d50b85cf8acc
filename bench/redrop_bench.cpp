// Re-drop benchmark: a 12-track album (generated MP3s of a minute each, tagged as one
// album) is dropped on a player folder through the real window and transfer queue, then
// dropped again. Prints the time of each drop, from the drop until the queue is idle,
// and the second as a share of the first: a song already on the player should cost next
// to nothing (target: under 5 %). Checks that the second drop left every file as it was.
//
//   redrop_bench [--tracks N] [--seconds S]      (defaults: 12 tracks of 60 s)
//
// TUNEWELL_JOBS applies as in the program.
#include "core/MessageBox.h"
#include "core/SharedState.h"
#include "app/TunewellApplication.h"
#include "app/VornicForm.h"
#include "platform/TransferFailure.h"
#include "transfer/TransferRun.h"

#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

using Clock = std::chrono::steady_clock;

bool Generate(const QString& path, int track, int seconds)
{
    // A tone per track, so no two tracks are the same song; tagged as one album.
    const QString pipeline = QStringLiteral(
        "audiotestsrc num-buffers=%1 samplesperbuffer=4410 freq=%2 ! audio/x-raw,rate=44100,channels=2 "
        "! audioconvert ! lamemp3enc ! id3v2mux ! filesink")
                                 .arg(seconds * 10)
                                 .arg(220 + 40 * track);
    QStringList args = pipeline.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    args.prepend(QStringLiteral("-q"));
    args.append(QStringLiteral("location=") + path);
    QProcess tool;
    tool.start(QStringLiteral("gst-launch-1.0"), args);
    if (!tool.waitForFinished(120000) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
        return false;
    return QFileInfo(path).size() > 0;
}

// Each file at the player's root with its size and modification time.
QMap<QString, QString> Snapshot(const QString& player)
{
    QMap<QString, QString> files;
    for (const QFileInfo& info : QDir(player).entryInfoList(QDir::Files | QDir::Hidden | QDir::System))
        files.insert(info.fileName(), QString::number(info.size()) + QLatin1Char(' ')
                                          + info.lastModified().toString(Qt::ISODateWithMs));
    return files;
}

// Drops the files through the window's transfer run, from the event loop as a real drop
// comes, and waits until the queue is idle. Returns the seconds; counts the outcomes.
double Drop(TVornicForm& form, const QStringList& files, QMap<QString, int>* outcomes)
{
    QEventLoop loop;
    Clock::time_point start;
    bool dropped = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (dropped && !form.Run().QueueBusy() && form.Run().TransferQueue().isEmpty())
            loop.quit();
    });
    QTimer::singleShot(0, &form, [&] {
        start = Clock::now();
        dropped = true;
        form.Run().WMDropFiles(files);
    });
    poll.start(5);
    loop.exec();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    for (int i = 0; i < files.size(); ++i) {
        const TransferFailure failure = form.Run().QueueEntryFailure(i);
        ++(*outcomes)[failure == TransferFailure::None ? QStringLiteral("OK") : TransferFailureText(failure)];
    }
    return seconds;
}

void PrintOutcomes(const char* what, const QMap<QString, int>& outcomes)
{
    std::printf("  %s:", what);
    for (auto it = outcomes.begin(); it != outcomes.end(); ++it)
        std::printf(" %d %s;", it.value(), qPrintable(it.key()));
    std::printf("\n");
}

}  // namespace

int main(int argc, char** argv)
{
    int tracks = 12, seconds = 60;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--tracks") == 0)
            tracks = std::max(1, std::atoi(argv[i + 1]));
        else if (std::strcmp(argv[i], "--seconds") == 0)
            seconds = std::max(1, std::atoi(argv[i + 1]));
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir work;
    // Never meet a running Tunewell or the user's settings; the player is E:, nothing else.
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(work.filePath(QStringLiteral("runtime"))));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(work.filePath(QStringLiteral("config"))));
    ::mkdir(QFile::encodeName(work.filePath(QStringLiteral("runtime"))).constData(), 0700);
    const QString player = work.filePath(QStringLiteral("player"));
    const QString album = work.filePath(QStringLiteral("album"));
    QDir().mkpath(player);
    QDir().mkpath(album);
    QFile marker(player + QStringLiteral("/convert.dat"));
    if (!marker.open(QIODevice::WriteOnly) || marker.write("x\nEnglish\nRe-drop benchmark player\n") < 0)
        return 1;
    marker.close();
    qputenv("TUNEWELL_DRIVE_E", QFile::encodeName(player));
    qputenv("TUNEWELL_VOLUME_DIRS", "");

    QStringList files;
    for (int t = 1; t <= tracks; ++t) {
        const QString path = album + QStringLiteral("/%1 Track %1.mp3").arg(t, 2, 10, QLatin1Char('0'));
        if (!Generate(path, t, seconds)) {
            std::fprintf(stderr, "cannot make %s with gst-launch-1.0\n", qPrintable(path));
            return 1;
        }
        files.append(path);
    }

    int messages = 0;
    setMessageHandler([&messages](const QString& text) {
        ++messages;
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
    });
    TunewellApplication app(argc, argv);
    TVornicForm form;  // finds the player at start-up; stays hidden
    if (PlayerDrive != 'E') {
        std::fprintf(stderr, "the player folder was not found as E:\n");
        return 1;
    }

    QMap<QString, int> first, second;
    const double firstSeconds = Drop(form, files, &first);
    const QMap<QString, QString> afterFirst = Snapshot(player);
    const double secondSeconds = Drop(form, files, &second);
    const QMap<QString, QString> afterSecond = Snapshot(player);

    std::printf("re-drop of a %d-track album (%d s each), TUNEWELL_JOBS=%s\n", tracks, seconds,
                qEnvironmentVariableIsEmpty("TUNEWELL_JOBS") ? "default" : qgetenv("TUNEWELL_JOBS").constData());
    std::printf("  first drop:  %8.3f s\n", firstSeconds);
    std::printf("  second drop: %8.3f s\n", secondSeconds);
    std::printf("  ratio:       %8.2f %% of the first (target < 5 %%)\n", 100.0 * secondSeconds / firstSeconds);
    PrintOutcomes("first drop", first);
    PrintOutcomes("second drop", second);
    int problems = 0;
    if (first.value(QStringLiteral("OK")) != tracks) {
        std::printf("  PROBLEM: the first drop did not put every track on the player\n");
        ++problems;
    }
    if (afterSecond != afterFirst) {
        std::printf("  PROBLEM: the second drop changed the player's files:\n");
        for (auto it = afterSecond.begin(); it != afterSecond.end(); ++it) {
            if (afterFirst.value(it.key()) != it.value())
                std::printf("    %s %s\n", afterFirst.contains(it.key()) ? "changed" : "new    ", qPrintable(it.key()));
        }
        ++problems;
    }
    std::printf("  boxes shown: %d\n", messages);
    return problems == 0 ? 0 : 1;
}
