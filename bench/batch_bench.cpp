// Batch mode of the transcode benchmark (`tunewell_transcode_bench --batch`). One 3-minute
// MP3 and one 3-minute WAV are generated and copied to 12 files each; then, one run each:
//
//   tunewell, TUNEWELL_JOBS=1, all 24 files    (a child process of the bench)
//   tunewell, TUNEWELL_JOBS=2, all 24 files    (another child)
//   xargs -P2 over gst-launch-1.0, all 24      (the plain chain, the same quality)
//   tunewell, TUNEWELL_JOBS=2, the 12 WAVs     (measured like the first two)
//   xargs -P2 over oggenc -q 1, the 12 WAVs    (oggenc reads no MP3)
//
// Each of our batches runs in a process of its own, so that its peak memory is its own:
// the real application and window with the player folder pinned to E:, all files dropped
// at once through WMDropFiles, timed from the drop until the queue is idle, with a 10 ms
// timer on the window's thread recording its longest gap (BENCH_TRACE_GAPS=1 prints each
// new longest one and when it ended, on standard error of `--batch-child`). Every output
// must be valid by ogginfo and no ".new_song-*" file may stay; the player is cleared
// between batches.
#include "batch_bench.h"

#include "BenchSignal.h"
#include "FsyncMeter.h"
#include "app/MessageBox.h"
#include "media/SourceRecord.h"
#include "platform/NativePath.h"
#include "app/TunewellApplication.h"
#include "app/VornicForm.h"
#include "platform/SystemDriveTable.h"
#include "transfer/PlayerFileName.h"
#include "transfer/TransferRun.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <gst/gst.h>

#include <dirent.h>
#include <fcntl.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int FilesPerKind = 12;
constexpr double TrackSeconds = 180;
constexpr int PeerJobs = 2;             // xargs -P2: the peers' parallelism
constexpr int QueueLimitMinutes = 15;   // a child whose queue is not idle by then gives up
const char ResultTag[] = "batch-result ";
const QString Marker = QStringLiteral("convert.dat");

using Clock = std::chrono::steady_clock;
double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

long PeakRssKiB()
{
    struct rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

int UsableCores()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (::sched_getaffinity(0, sizeof set, &set) != 0)
        return QThread::idealThreadCount();
    return CPU_COUNT(&set);
}

// Nanoseconds the calling thread has spent ready to run but waiting for a CPU; -1 where
// the kernel does not tell. Tells a busy machine apart from a window thread that blocks.
qint64 RunQueueWaitNs()
{
    const int fd = ::open("/proc/thread-self/schedstat", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    char text[128] = {};
    const ssize_t n = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    long long running = 0, waiting = 0;
    return n > 0 && std::sscanf(text, "%lld %lld", &running, &waiting) == 2 ? qint64(waiting) : -1;
}

// Transcodes under way on the player: each writes a file of its own, ".new_song-XXXXXX.part".
// Read with readdir and a prefix test: a name filter would use a regular expression,
// whose first use on a thread waits for the dynamic loader, busy for a few hundred
// milliseconds while a decoder plugin loads, and the probe itself would stall the window.
int RunningTranscodes(const QByteArray& player)
{
    DIR* dir = ::opendir(player.constData());
    if (!dir)
        return 0;
    int running = 0;
    while (const dirent* entry = ::readdir(dir))
        running += std::strncmp(entry->d_name, ".new_song-", 10) == 0 ? 1 : 0;
    ::closedir(dir);
    return running;
}

}  // namespace

// --- the child: one batch through the real queue -------------------------------------------

int RunBatchChild(int argc, char** argv)
{
    // "--no-flush" first: the program's fsync calls do nothing (the flush-cost comparison).
    // "--known-records": the sources' identity records are worked out before the drop, so
    // the batch hashes nothing (the hash-cost comparison).
    bool knownRecords = false;
    for (const char* option : {"--no-flush", "--known-records"}) {
        if (argc > 2 && std::strcmp(argv[2], option) == 0) {
            if (std::strcmp(option, "--no-flush") == 0)
                SkipFsync();
            else
                knownRecords = true;
            for (int i = 2; i + 1 < argc; ++i)
                argv[i] = argv[i + 1];
            --argc;
        }
    }
    if (argc < 5) {
        std::fprintf(stderr, "usage: %s --batch-child [--no-flush] [--known-records] JOBS PLAYER FILE...\n", argv[0]);
        return 2;
    }
    const QByteArray jobs = argv[2];
    const QString player = QFile::decodeName(argv[3]);
    QStringList files;
    for (int i = 4; i < argc; ++i)
        files.append(QFile::decodeName(argv[i]));

    // The player folder is E:, and no mounted volume is looked at (an empty list of
    // volume folders), so nothing of this machine's own drives can take its place.
    qputenv("TUNEWELL_DRIVE_E", QFile::encodeName(player));
    qputenv("TUNEWELL_VOLUME_DIRS", "");
    int messages = 0;  // the queue's end-of-run message lists what did not reach the player
    const MessageHandler boxes = [&messages](const QString& text) {
        ++messages;
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
    };
    int qtArgc = 1;
    TunewellApplication app(qtArgc, argv);
    SystemDriveTable drives;
    TVornicForm form(drives);  // finds the player as at start-up; stays hidden, as in the other modes
    form.boxes().setHandler(boxes);
    gst_init(nullptr, nullptr);
    if (form.session().letter() != 'E') {
        std::fprintf(stderr, "the player folder %s was not found as E:\n", qPrintable(player));
        return 1;
    }
    const QByteArray playerBytes = QFile::encodeName(player);
    if (knownRecords)
        for (const QString& file : files)
            form.Run().sourceRecords().record(NativePath(file));
    const long baselineKiB = PeakRssKiB();
    qputenv("TUNEWELL_JOBS", jobs);  // read by the queue at the start of each run

    QEventLoop loop;
    QElapsedTimer sinceTick;
    qint64 longestNs = 0;
    qint64 longestOwnNs = 0;  // a gap less the time the thread waited for a CPU during it
    qint64 lastWaitNs = 0;
    int ticks = 0;
    int mostAtOnce = 0;
    bool dropped = false;
    bool idle = false;
    double seconds = 0;
    Clock::time_point start;
    const auto finishIfIdle = [&] {
        if (dropped && !idle && !form.Run().QueueBusy() && form.Run().TransferQueue().isEmpty()) {
            idle = true;
            seconds = SecondsSince(start);
            loop.quit();
        }
    };
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    const bool traceGaps = qEnvironmentVariableIsSet("BENCH_TRACE_GAPS");
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 gapNs = sinceTick.nsecsElapsed();
        const qint64 waitNs = RunQueueWaitNs();
        const qint64 ownNs = gapNs - std::max<qint64>(0, waitNs - lastWaitNs);
        if (traceGaps && (gapNs > longestNs || ownNs > longestOwnNs))
            std::fprintf(stderr, "gap %.1f ms (%.1f ms not waiting for a CPU) ending at %.3f s\n", gapNs / 1e6,
                         ownNs / 1e6, dropped ? SecondsSince(start) : 0.0);
        longestNs = std::max(longestNs, gapNs);
        longestOwnNs = std::max(longestOwnNs, ownNs);
        lastWaitNs = waitNs;
        sinceTick.restart();
        if (++ticks % 5 == 0)  // every 50 ms: how many transcodes run side by side
            mostAtOnce = std::max(mostAtOnce, RunningTranscodes(playerBytes));
        finishIfIdle();
    });
    // The drop comes from the event loop, as a real one does; the sequential queue works
    // inside WMDropFiles, a scheduling one returns and works from the loop.
    FsyncStats flushesBefore;
    QTimer::singleShot(0, &form, [&] {
        flushesBefore = ReadFsyncStats();
        start = Clock::now();
        dropped = true;
        form.Run().WMDropFiles(files);
        finishIfIdle();
    });
    QTimer::singleShot(std::chrono::minutes(QueueLimitMinutes), &form, [] {
        std::fprintf(stderr, "the queue was not idle after %d minutes\n", QueueLimitMinutes);
        std::fflush(stderr);
        std::_Exit(3);
    });
    ticker.start(10);
    sinceTick.start();
    lastWaitNs = RunQueueWaitNs();
    loop.exec();
    ticker.stop();
    longestNs = std::max(longestNs, sinceTick.nsecsElapsed());  // the end of the run after the last tick
    const qint64 lastWaitedNs = std::max<qint64>(0, RunQueueWaitNs() - lastWaitNs);
    longestOwnNs = std::max(longestOwnNs, sinceTick.nsecsElapsed() - lastWaitedNs);

    int failed = 0;
    for (int i = 0; i < files.size(); ++i)
        failed += form.Run().QueueEntryFailure(i) == TransferFailure::None ? 0 : 1;
    const FsyncStats flushes = ReadFsyncStats();
    std::printf("%sseconds=%.3f gap_ms=%.1f own_gap_ms=%.1f baseline_kib=%ld failed=%d messages=%d most_at_once=%d "
                "quality=%d fsync_ms=%.3f fsyncs=%lld\n",
                ResultTag, seconds, longestNs / 1e6, lastWaitNs >= 0 ? longestOwnNs / 1e6 : -1.0, baselineKiB, failed,
                messages, mostAtOnce, form.qualitySlider()->value(),
                (flushes.nanoseconds - flushesBefore.nanoseconds) / 1e6,
                static_cast<long long>(flushes.calls - flushesBefore.calls));
    std::fflush(stdout);
    return failed == 0 && messages == 0 ? 0 : 1;
}

// --- the parent: the batches, the peers, the checks ------------------------------------------

namespace {

struct Batch {
    std::string name;
    bool ran = false;        // the program ran to its end (and, for ours, reported)
    double seconds = 0;      // ours: from the drop until the queue is idle; peers: the whole command
    long peakKiB = 0;        // ours: the child's peak; peers: their largest process
    long baselineKiB = 0;    // ours: the child's peak before the drop
    double gapMs = -1;       // ours: the window thread's longest gap between two 10 ms ticks
    double ownGapMs = -1;    // ours: the same less its time waiting for a CPU (-1: not known)
    int mostAtOnce = 0;      // ours: most transcodes seen running side by side
    double fsyncMs = -1;     // ours: time inside fsync during the batch (all threads)
    long long fsyncs = 0;    // ours: how many fsync calls the batch made
    QStringList problems;
};

class BatchRunner {
public:
    BatchRunner(const char* self, const BatchBenchTools& tools, QString work, int filesPerKind = FilesPerKind,
                double trackSeconds = TrackSeconds)
        : m_self(self), m_tools(tools), m_work(std::move(work)), m_filesPerKind(filesPerKind),
          m_trackSeconds(trackSeconds)
    {
    }

    bool Prepare()
    {
        m_sources = m_work + QStringLiteral("/music");
        m_player = m_work + QStringLiteral("/player");
        m_peerOut = m_work + QStringLiteral("/peer");
        for (const QString& dir : {m_sources, m_player, m_peerOut})
            if (!QDir().mkpath(dir))
                return false;
        QFile marker(m_player + QLatin1Char('/') + Marker);
        if (!marker.open(QIODevice::WriteOnly) || marker.write("x\nEnglish\nBatch benchmark player\n") < 0)
            return false;
        marker.close();

        // One signal of each kind, copied: distinct names, and each copy's last byte its own,
        // so no two are the same file (which a pass would skip as already there).
        const QString mp3 = m_work + QStringLiteral("/signal.mp3");
        const QString wav = m_work + QStringLiteral("/signal.wav");
        if (!Generate(mp3, m_trackSeconds, true) || !Generate(wav, m_trackSeconds, false))
            return false;
        for (const char* kind : {"mp3", "wav"}) {
            for (int i = 1; i <= m_filesPerKind; ++i) {
                const QString name = QString::asprintf("%s-%02d.%s", kind, i, kind);
                const QString copy = m_sources + QLatin1Char('/') + name;
                if (!QFile::copy(std::strcmp(kind, "mp3") == 0 ? mp3 : wav, copy) || !makeDistinct(copy, i))
                    return false;
                m_all.append(name);
                if (std::strcmp(kind, "wav") == 0)
                    m_wavs.append(name);
            }
        }
        return WriteList(QStringLiteral("all.txt"), m_all) && WriteList(QStringLiteral("wavs.txt"), m_wavs);
    }

    static bool makeDistinct(const QString& path, int n)
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadWrite) || f.size() == 0 || !f.seek(f.size() - 1))
            return false;
        return f.putChar(char(n));
    }

    const QStringList& All() const { return m_all; }
    const QStringList& Wavs() const { return m_wavs; }
    QString SourceFile(const QString& name) const { return m_sources + QLatin1Char('/') + name; }

    // One of our batches in a child process; then the player is checked and cleared.
    Batch Ours(int jobs, const QStringList& names, const std::string& what, bool flush = true, bool hash = true)
    {
        Batch b;
        b.name = "tunewell, TUNEWELL_JOBS=" + std::to_string(jobs) + ", " + what + (flush ? "" : ", no fsync")
            + (hash ? "" : ", records known");
        std::vector<std::string> args{m_self, "--batch-child"};
        if (!flush)
            args.push_back("--no-flush");
        if (!hash)
            args.push_back("--known-records");
        args.insert(args.end(), {std::to_string(jobs), m_player.toStdString()});
        for (const QString& name : names)
            args.push_back(SourceFile(name).toStdString());
        const ChildRun r = m_tools.run(args);
        b.peakKiB = r.maxRssKiB;
        const std::size_t at = r.output.find(ResultTag);
        int failed = 0, messages = 0, quality = 0;
        if (at == std::string::npos
            || std::sscanf(r.output.c_str() + at + std::strlen(ResultTag),
                           "seconds=%lf gap_ms=%lf own_gap_ms=%lf baseline_kib=%ld failed=%d messages=%d "
                           "most_at_once=%d quality=%d fsync_ms=%lf fsyncs=%lld",
                           &b.seconds, &b.gapMs, &b.ownGapMs, &b.baselineKiB, &failed, &messages, &b.mostAtOnce,
                           &quality, &b.fsyncMs, &b.fsyncs)
                   != 10) {
            b.problems.append(QStringLiteral("the batch did not report (run the child alone to see why)"));
        } else {
            b.ran = true;
            if (failed > 0)
                b.problems.append(QString::number(failed) + QStringLiteral(" entries failed in the queue"));
            if (quality != 10)
                b.problems.append(QStringLiteral("quality slider at %1, the peers use 1.0").arg(quality));
        }
        QStringList expected;
        for (const QString& name : names)
            expected.append(QFileInfo(TranscodeName(m_player + QLatin1Char('/'), SourceFile(name))).fileName());
        Check(m_player, expected, b);
        Clear(m_player);
        return b;
    }

    // A peer: xargs -P2 over 'command', where "{}" stands for each file name of the list.
    Batch Peer(const std::string& name, const QString& list, const QStringList& names,
               const std::vector<std::string>& command)
    {
        Batch b;
        b.name = name;
        std::vector<std::string> args{"xargs", "-a", (m_work + QLatin1Char('/') + list).toStdString(), "-d", "\n",
                                      "-P", std::to_string(PeerJobs), "-I", "{}"};
        args.insert(args.end(), command.begin(), command.end());
        const ChildRun r = m_tools.run(args);
        b.ran = r.ok;
        b.seconds = r.seconds;
        b.peakKiB = r.maxRssKiB;
        if (!r.ok)
            b.problems.append(QStringLiteral("xargs or one of its commands failed"));
        QStringList expected;
        for (const QString& n : names)
            expected.append(n + QStringLiteral(".ogg"));
        Check(m_peerOut, expected, b);
        Clear(m_peerOut);
        return b;
    }

    QString PeerOutput() const { return m_peerOut + QStringLiteral("/{}.ogg"); }
    QString PeerSource() const { return m_sources + QStringLiteral("/{}"); }

private:
    bool WriteList(const QString& file, const QStringList& names) const
    {
        QFile list(m_work + QLatin1Char('/') + file);
        return list.open(QIODevice::WriteOnly) && list.write((names.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8()) > 0;
    }

    // Every expected file is there and valid by ogginfo; nothing else is, above all no
    // temporary file of a transcode.
    void Check(const QString& folder, const QStringList& expected, Batch& b) const
    {
        int invalid = 0;
        for (const QString& name : expected) {
            const QString path = folder + QLatin1Char('/') + name;
            if (!QFileInfo(path).isFile() || QFileInfo(path).size() == 0)
                b.problems.append(QStringLiteral("missing or empty: ") + name);
            else if (!m_tools.run({"ogginfo", path.toStdString()}).ok)
                ++invalid;
        }
        if (invalid > 0)
            b.problems.append(QString::number(invalid) + QStringLiteral(" outputs not valid by ogginfo"));
        const QStringList present = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        for (const QString& name : present) {
            if (name.startsWith(QLatin1String(".new_song")))
                b.problems.append(QStringLiteral("left behind: ") + name);
            else if (name != Marker && !expected.contains(name))
                b.problems.append(QStringLiteral("unexpected: ") + name);
        }
    }

    static void Clear(const QString& folder)
    {
        QDir dir(folder);
        for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
            if (name != Marker)
                dir.remove(name);
    }

    const char* m_self;
    const BatchBenchTools& m_tools;
    QString m_work, m_sources, m_player, m_peerOut;
    int m_filesPerKind;
    double m_trackSeconds;
    QStringList m_all, m_wavs;
};

}  // namespace

namespace {

bool ToolOnPath(const char* name) { return !QStandardPaths::findExecutable(QString::fromLatin1(name)).isEmpty(); }

void PrintBatch(const Batch& b)
{
    std::printf("  %-38s %8.2f s  peak RSS %7ld KiB", b.name.c_str(), b.seconds, b.peakKiB);
    if (b.gapMs >= 0)
        std::printf(" (%ld before the drop)  longest gap %5.1f ms (%5.1f ms not waiting for a CPU)  at once %d",
                    b.baselineKiB, b.gapMs, b.ownGapMs, b.mostAtOnce);
    if (b.fsyncMs >= 0)
        std::printf("  %lld fsync, %.1f ms", b.fsyncs, b.fsyncMs);
    std::printf("  %s\n", b.problems.isEmpty() ? "outputs valid (ogginfo), none left behind" : "PROBLEMS:");
    for (const QString& p : b.problems)
        std::printf("      %s\n", qPrintable(p));
}

double Ratio(double a, double b) { return b > 0 ? a / b : 0.0; }

// The machine's load averages over 1, 5 and 15 minutes: other work running beside the
// benchmark shows here.
std::vector<double> LoadAverage()
{
    double a = 0, b = 0, c = 0;
    std::FILE* file = std::fopen("/proc/loadavg", "r");
    const bool read = file && std::fscanf(file, "%lf %lf %lf", &a, &b, &c) == 3;
    if (file)
        std::fclose(file);
    return read ? std::vector<double>{a, b, c} : std::vector<double>{};
}

std::string LoadText(const std::vector<double>& load)
{
    return load.size() == 3 ? QString::asprintf("%.2f %.2f %.2f", load[0], load[1], load[2]).toStdString() : "unknown";
}

}  // namespace

int RunBatchBench(const char* self, const BatchBenchTools& tools)
{
    const auto begin = Clock::now();
    for (const char* tool : {"xargs", "gst-launch-1.0", "oggenc", "ogginfo"}) {
        if (!ToolOnPath(tool)) {
            std::printf("%s is missing (scripts/install-deps.sh installs it: vorbis-tools, gstreamer1.0-tools, "
                        "findutils)\n", tool);
            return 1;
        }
    }
    QTemporaryDir work;
    if (!work.isValid())
        return 1;
    BatchRunner runner(self, tools, work.path());
    const std::vector<double> load = LoadAverage();
    std::printf("Batch: %d three-minute MP3s and %d three-minute WAVs (stereo, 44.1 kHz, noise and tones), quality "
                "1.0 (vorbisenc 0.1) for all;\n%d cores usable, load average %s; one run of each, so figures vary "
                "from run to run (more on a busy machine).\n",
                FilesPerKind, FilesPerKind, UsableCores(), LoadText(load).c_str());
    if (!load.empty() && load[0] >= 1.0)
        std::printf("The machine is busy (load average %.2f before the batch): times and gaps come out longer, and "
                    "ratios less sure, than on an idle one.\n",
                    load[0]);
    std::fflush(stdout);
    if (!runner.Prepare()) {
        std::printf("could not generate the batch in %s\n", qPrintable(work.path()));
        return 1;
    }
    std::printf("Generated in %.1f s. Tunewell: from the drop until the queue is idle, in a child process each; "
                "the others: the whole xargs command.\n\n",
                SecondsSince(begin));
    std::fflush(stdout);

    std::vector<Batch> batches;
    const auto run = [&](Batch b) {
        PrintBatch(b);
        std::fflush(stdout);
        batches.push_back(std::move(b));
        return batches.back();
    };
    const Batch one = run(runner.Ours(1, runner.All(), "24 files"));
    const Batch two = run(runner.Ours(2, runner.All(), "24 files"));
    const Batch gst = run(runner.Peer("xargs -P2 gst-launch-1.0, 24 files", QStringLiteral("all.txt"), runner.All(),
                                      tools.gstLaunch(runner.PeerSource(), runner.PeerOutput())));
    const Batch wavs = run(runner.Ours(2, runner.Wavs(), "12 WAVs"));
    const Batch oggenc = run(runner.Peer("xargs -P2 oggenc -q 1, 12 WAVs", QStringLiteral("wavs.txt"), runner.Wavs(),
                                         {"oggenc", "-Q", "-q", "1", "-o", runner.PeerOutput().toStdString(),
                                          runner.PeerSource().toStdString()}));

    double worstGap = 0, worstOwnGap = 0;
    bool clean = true;
    for (const Batch& b : batches) {
        worstGap = std::max(worstGap, b.gapMs);
        worstOwnGap = std::max(worstOwnGap, b.ownGapMs);
        clean = clean && b.ran && b.problems.isEmpty();
    }
    std::printf("\nTargets\n");
    std::printf("  wall time TUNEWELL_JOBS=2 against =1, 24 files: speed-up %.2f (target >= 1.8 on 2 cores)\n",
                Ratio(one.seconds, two.seconds));
    std::printf("  tunewell (JOBS=2) against xargs -P2 gst-launch-1.0, 24 files: ratio %.2f (target <= 1.0)\n",
                Ratio(two.seconds, gst.seconds));
    std::printf("  tunewell (JOBS=2) against xargs -P2 oggenc -q 1, 12 WAVs: ratio %.2f (target <= 1.0)\n",
                Ratio(wavs.seconds, oggenc.seconds));
    std::printf("  peak memory TUNEWELL_JOBS=2 against =1: ratio %.2f (target <= 1.7)\n",
                Ratio(double(two.peakKiB), double(one.peakKiB)));
    std::printf("  longest gap between two ticks of a 10 ms timer on the window's thread: %.1f ms (target <= 25);\n"
                "    less the time the thread waited for a CPU (other work on the machine): %.1f ms\n",
                worstGap, worstOwnGap);
    std::printf("  time inside fsync (each file, then its folder) against the wall time, TUNEWELL_JOBS=2, 24 files: "
                "%.2f %% (target <= 2 %%; --flush-cost compares batches with and without)\n",
                100.0 * Ratio(two.fsyncMs / 1000.0, two.seconds));
    if (two.mostAtOnce <= 1)
        std::printf("  (with TUNEWELL_JOBS=2 no two transcodes were seen running at once: this queue works "
                    "sequentially)\n");
    std::printf("\nWhole batch benchmark: %.0f s, load average at the end %s%s\n", SecondsSince(begin),
                LoadText(LoadAverage()).c_str(), clean ? "" : "; SOME BATCHES HAD PROBLEMS");
    return clean ? 0 : 1;
}

int RunFlushCostBench(const char* self, const BatchBenchTools& tools)
{
    const auto begin = Clock::now();
    for (const char* tool : {"gst-launch-1.0", "ogginfo"}) {
        if (!ToolOnPath(tool)) {
            std::printf("%s is missing (scripts/install-deps.sh installs it)\n", tool);
            return 1;
        }
    }
    QTemporaryDir work;
    if (!work.isValid())
        return 1;
    constexpr int Files = 6, Rounds = 3;
    constexpr double Seconds = 60;
    BatchRunner runner(self, tools, work.path(), Files, Seconds);
    std::printf("Flush cost: %d one-minute MP3s and %d one-minute WAVs through the real queue, TUNEWELL_JOBS=2, "
                "on a player folder on %s;\nbatches with the flushes (each file, then its folder) and without "
                "(the bench's fsync does nothing), alternating, %d of each; load average %s.\n",
                Files, Files, qPrintable(QDir::tempPath()), Rounds, LoadText(LoadAverage()).c_str());
    std::fflush(stdout);
    if (!runner.Prepare()) {
        std::printf("could not generate the batch in %s\n", qPrintable(work.path()));
        return 1;
    }
    std::vector<double> with, without, flushShare;
    bool clean = true;
    for (int round = 0; round < Rounds; ++round) {
        for (const bool flush : {true, false}) {
            const Batch b = runner.Ours(2, runner.All(), "12 files", flush);
            PrintBatch(b);
            std::fflush(stdout);
            clean = clean && b.ran && b.problems.isEmpty();
            (flush ? with : without).push_back(b.seconds);
            if (flush)
                flushShare.push_back(Ratio(b.fsyncMs / 1000.0, b.seconds));
        }
    }
    const auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0.0 : v[v.size() / 2];
    };
    std::printf("\nMedian wall time with the flushes %.3f s, without %.3f s: ratio %.3f (target <= 1.02)\n",
                median(with), median(without), Ratio(median(with), median(without)));
    std::printf("Time inside fsync against the wall time of the batches with the flushes: median %.2f %%, "
                "worst %.2f %%\n",
                100.0 * median(flushShare), 100.0 * *std::max_element(flushShare.begin(), flushShare.end()));
    std::printf("Whole flush-cost benchmark: %.0f s, load average at the end %s%s\n", SecondsSince(begin),
                LoadText(LoadAverage()).c_str(), clean ? "" : "; SOME BATCHES HAD PROBLEMS");
    return clean ? 0 : 1;
}

int RunHashCostBench(const char* self, const BatchBenchTools& tools)
{
    const auto begin = Clock::now();
    if (!ToolOnPath("gst-launch-1.0") || !ToolOnPath("ogginfo")) {
        std::printf("gst-launch-1.0 or ogginfo is missing (scripts/install-deps.sh installs them)\n");
        return 1;
    }
    QTemporaryDir work;
    if (!work.isValid())
        return 1;
    constexpr int Files = 4, Rounds = 4;
    constexpr double Seconds = 300;
    BatchRunner runner(self, tools, work.path(), Files, Seconds);
    std::printf("Hash cost: %d five-minute WAVs (about 53 MB each) through the real queue, TUNEWELL_JOBS=1;\n"
                "batches that work out each source's identity record as the program does, and batches whose "
                "records were\nworked out before the drop (nothing hashed), alternating, %d of each; load "
                "average %s.\n",
                Files, Rounds, LoadText(LoadAverage()).c_str());
    std::fflush(stdout);
    if (!runner.Prepare()) {
        std::printf("could not generate the batch in %s\n", qPrintable(work.path()));
        return 1;
    }
    std::vector<double> with, without;
    bool clean = true;
    for (int round = 0; round < Rounds; ++round) {
        // Which kind goes first alternates, so neither carries the process's warm-up alone.
        for (const bool first : {true, false}) {
            const bool hash = (round % 2 == 0) == first;
            const Batch b = runner.Ours(1, runner.Wavs(), "4 WAVs", true, hash);
            PrintBatch(b);
            std::fflush(stdout);
            clean = clean && b.ran && b.problems.isEmpty();
            (hash ? with : without).push_back(b.seconds);
        }
    }
    const auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0.0 : v[v.size() / 2];
    };
    std::printf("\nMedian wall time hashing %.3f s, records known %.3f s: ratio %.3f (target <= 1.02)\n",
                median(with), median(without), Ratio(median(with), median(without)));
    std::printf("Whole hash-cost benchmark: %.0f s, load average at the end %s%s\n", SecondsSince(begin),
                LoadText(LoadAverage()).c_str(), clean ? "" : "; SOME BATCHES HAD PROBLEMS");
    return clean ? 0 : 1;
}
