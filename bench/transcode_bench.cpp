// Transcode benchmark. With files and --out DIR: converts each into DIR the way a drop
// would (the same name rule and temporary file) and prints outcome, size and time.
// Without files: generates a 3-minute stereo 44.1 kHz signal (noise plus tones) as WAV
// and MP3 and compares the run against gst-launch-1.0, oggenc and ffmpeg: medians,
// ratios, peak memory, the cost of a 1-second file and the GUI thread's longest stall.
//
//   tunewell_transcode_bench [--runs N] [--graph] [--progress] [FILE... --out DIR]
//   tunewell_transcode_bench --batch     (a batch through the queue: see batch_bench.cpp)
//   tunewell_transcode_bench --flush-cost  (the same batch with and without its flushes)
//   tunewell_transcode_bench --hash-cost   (large WAVs with and without working out their records)
//
// --progress measures only what showing progress costs: the 3-minute MP3 converted with
// the run's 250 ms progress tick and position/duration queries and without them.
// --graph drives the media graph directly through its contract instead of a media job
// (the same steps, without the run's logging and window updates). BENCH_TRACE_GAPS=1
// prints each new longest GUI-timer gap and when it happened, to find what blocks.
#include "BenchSignal.h"
#include "ChildRun.h"
#include "batch_bench.h"
#include "app/MessageBox.h"
#include "app/TunewellApplication.h"
#include "app/VornicForm.h"
#include "platform/SystemDriveTable.h"
#include "media/GraphContract.h"
#include "media/MediaJob.h"
#include "media/MediaRun.h"
#include "media/gst/GstRuntime.h"
#include "transfer/PlayerFileName.h"

#include <QDir>
#include <QEventLoop>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <optional>
#include <gst/gst.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

// Times conversions inside this process and sets them beside other programs run as children.
// Convert picks the media job or the bare graph by g_direct; TimeConversion wraps it with a clock,
// processor time and a ticking timer, and Compare and ProgressOnly turn the results into medians
// and target lines. Outside programs, and this program's own memory run, go through g_spawner, a
// helper process that answers one request at a time over two pipes. The order in main matters: the
// helper is forked first, and the globals that steer Convert are set before a conversion starts.
extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
// Set while main reads the arguments; OurPeakRss passes it on as an argument, because the memory
// child is a new process that starts with false.
bool g_direct = false;  // --graph
bool g_progressQueries = true;  // what the media jobs are given; --progress turns it off in turns
int g_qualityPosition = 10;  // the window's slider, read once the window is made

// The graph's decode check, waited for here (a benchmark may wait; the program never does).
media::HRESULT RenderNow(media::IGraphBuilder& graph, const QString& source)
{
    // The callback captures these locals by reference, which holds because the function does not
    // return before the result is set.
    QEventLoop loop;
    std::optional<media::HRESULT> result;
    graph.RenderFileAsync(source, [&](media::HRESULT hr) {
        result = hr;
        loop.quit();
    });
    // The callback may already have run inside RenderFileAsync. Its quit() would then have hit a
    // loop that was not running and been lost, so exec() is entered only while there is no result.
    if (!result)
        loop.exec();
    return *result;
}

double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

// Takes a copy, as sorting would otherwise reorder the caller's runs. An odd count gives the
// middle value, an even one the mean of the middle two: {9, 1, 4, 2} sorts to {1, 2, 4, 9} and
// gives (2 + 4) / 2 = 3. No runs give 0, which the ratio code tests for before dividing.
double Median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// --- the conversion under test -------------------------------------------------------

std::shared_ptr<media::IPin> FirstPin(const std::shared_ptr<media::IBaseFilter>& filter, media::PIN_DIRECTION want)
{
    // A null filter, a failed enumeration and a filter with no pin of the wanted direction all end
    // in null; otherwise the first match in enumeration order wins.
    std::shared_ptr<media::IEnumPins> pins;
    if (!filter || media::Failed(filter->EnumPins(pins)))
        return nullptr;
    std::shared_ptr<media::IPin> pin;
    while (pins->Next(pin) == media::S_OK) {
        media::PIN_DIRECTION d;
        if (pin->QueryDirection(d) == media::S_OK && d == want)
            return pin;
    }
    return nullptr;
}

// The run's steps straight on the graph, for --graph.
bool GraphTranscode(const QString& source, const QString& final, const QString& temporary)
{
    using namespace media;
    DebugLog log;  // the lines go nowhere: the bench reports times
    media::gst::GstRuntime runtime(log);
    std::shared_ptr<IGraphBuilder> graph;
    if (Failed(runtime.CreateGraph(graph)))
        return false;
    auto control = mediaQuery<IMediaControl>(graph);
    auto event = mediaQuery<IMediaEvent>(graph);
    std::shared_ptr<IBaseFilter> renderer, encoder, mux;
    // The renderer goes in before the source is rendered, so the decoded chain has an end to
    // connect to. It is only a placeholder: once the chain stands, it is taken out and the encoder
    // put in its place.
    runtime.CreateFilter(CLSID_DSoundRender, renderer);
    graph->AddFilter(renderer, QStringLiteral("Direct Sound Renderer"));
    if (Failed(RenderNow(*graph, source)))
        return false;
    // The first filter the enumeration hands out is taken to be the end of the chain, the one to
    // replace.
    std::shared_ptr<IEnumFilters> filters;
    graph->EnumFilters(filters);
    std::shared_ptr<IBaseFilter> last;
    filters->Next(last);
    // The pin feeding the renderer has to be looked up while the two are still connected; after
    // Disconnect there is no peer left to ask for. This pin is where the encoder is attached
    // below.
    std::shared_ptr<IPin> upstream;
    FirstPin(last, PINDIR_INPUT)->ConnectedTo(upstream);
    upstream->Disconnect();
    graph->RemoveFilter(last);
    if (Failed(runtime.CreateFilter(CLSID_VorbisEncoder, encoder))
        || Failed(runtime.CreateFilter(CLSID_OggMux, mux)))
        return false;
    graph->AddFilter(encoder, QStringLiteral("Vorbis Encode Filter"));
    graph->ConnectDirect(upstream, FirstPin(encoder, PINDIR_INPUT));
    graph->AddFilter(mux, QStringLiteral("Ogg Mux Filter"));
    // Quality and file name are set before the encoder is joined to the mux and the graph is run,
    // so both are in place when data starts to flow.
    mediaQuery<IEncodeSettings>(encoder)->SetQuality(g_qualityPosition);
    mediaQuery<IFileSinkFilter>(mux)->SetFileName(temporary);
    if (Failed(graph->ConnectDirect(FirstPin(encoder, PINDIR_OUTPUT), FirstPin(mux, PINDIR_INPUT))))
        return false;
    control->Run();
    // Zero means that no event has come yet, so the poll below goes by this value alone.
    long code = 0;
    {
        QEventLoop loop;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            // The comma drops WaitForCompletion's own result and tests the code it filled in. With
            // a 100 ms poll the end can be noticed up to about 100 ms late, and that delay is part
            // of the time measured with --graph.
            if (event->WaitForCompletion(code), code != 0)
                loop.quit();
        });
        poll.start(100);
        loop.exec();
    }
    control->Stop();
    // A run counts only if it completed, wrote something and the final name is still free.
    // Otherwise the temporary file is removed, so a failed run leaves nothing that could pass for
    // a song.
    if (code != EC_COMPLETE || QFileInfo(temporary).size() == 0 || QFileInfo::exists(final)) {
        QFile::remove(temporary);
        return false;
    }
    // The final name appears only here, after the graph has stopped, so a half-written file is
    // never seen under it.
    return QFile::rename(temporary, final);
}

// Runs one conversion to its end and says whether it worked. Both ways write to 'temporary' first
// and fill 'final' from it, so callers pass two names in the same folder.
bool Convert(const QString& source, const QString& final, const QString& temporary)
{
    if (g_direct)
        return GraphTranscode(source, final, temporary);
    media::MediaJobOptions options;
    options.qualityPosition = g_qualityPosition;
    // Read afresh for each job, which is how MeasureProgressCost switches the queries on and off
    // between runs. The direct graph path does not look at it.
    options.progressQueries = g_progressQueries;
    DebugLog log;
    media::gst::GstRuntime runtime(log);
    media::MediaJob job(source, final, temporary, QString(), log, runtime, options);
    // Unlike RenderNow, this enters the loop without checking for a result first, so it relies on
    // the job reporting back from the event loop, after start() has returned.
    QEventLoop loop;
    bool ok = false;
    job.start([&](bool succeeded, TransferFailure) {
        ok = succeeded;
        loop.quit();
    });
    loop.exec();
    return ok;
}

// The decode check alone (RenderFile's preroll), the part a reused pipeline could save.
double RenderSeconds(const QString& source)
{
    DebugLog log;
    std::shared_ptr<media::IGraphBuilder> graph;
    media::gst::GstRuntime(log).CreateGraph(graph);
    // The clock starts once the graph exists, so creating the runtime and the graph is left out of
    // the figure.
    const auto start = Clock::now();
    const media::HRESULT hr = RenderNow(*graph, source);
    const double seconds = Seconds(start, Clock::now());
    return media::Failed(hr) ? -1.0 : seconds;  // a failure shows as a negative time
}

// What one call of TimeConversion found. 'ok' asks for more than a reported success: the output
// must also exist and not be empty.
struct TimedRun {
    bool ok = false;
    double seconds = 0;
    double cpuSeconds = 0;  // of this whole process (all threads) during the conversion
    // About 10 when nothing holds up the GUI thread, as the timer ticks every 10 ms; whatever lies
    // above that is time the event loop could not run.
    double longestTickGapMs = 0;
};

// Sums user and system time, whole seconds and microseconds apart: 1 s 500000 us of user time and
// 0 s 250000 us of system time give 1 + 750000 / 1e6 = 1.75. The count runs from the start of the
// process, so callers take the difference of two readings. With several threads busy, that
// difference can exceed the elapsed time.
double ProcessCpuSeconds()
{
    struct rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// One conversion on the GUI thread, with a 10 ms timer ticking beside it. 'fresh'
// removes an earlier output first (the comparison's own scratch files only).
TimedRun TimeConversion(const QString& source, const QString& final, bool fresh)
{
    // Beside the final file, so that the closing rename stays within one volume and moves no data.
    const QString temporary = QFileInfo(final).absolutePath() + QStringLiteral("/new_song.ogg");
    // Repeated runs use the same output name, and an output left by the run before would make the
    // conversion fail. Without 'fresh' an existing file is left alone.
    if (fresh) {
        QFile::remove(final);
        QFile::remove(temporary);
    }
    TimedRun run;
    QElapsedTimer sinceTick;
    qint64 longestNs = 0;
    QTimer ticker;
    // Qt's default coarse timers may fire a little early or late on purpose, and that would be
    // mistaken for a stall.
    ticker.setTimerType(Qt::PreciseTimer);
    QElapsedTimer total;
    total.start();
    // Each tick measures the time since the one before. Ticks are delivered only while the
    // conversion's event loop runs, so any work that blocks the thread shows as one long gap.
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        if (sinceTick.nsecsElapsed() > longestNs && qEnvironmentVariableIsSet("BENCH_TRACE_GAPS"))
            std::fprintf(stderr, "gap %.1f ms ending at %.3f s\n", sinceTick.nsecsElapsed() / 1e6, total.nsecsElapsed() / 1e9);
        longestNs = std::max(longestNs, sinceTick.nsecsElapsed());
        sinceTick.restart();
    });
    ticker.start(10);
    // Started before the conversion, so a block during its set-up, before the first tick, is
    // counted as well.
    sinceTick.start();
    const auto start = Clock::now();
    const double cpuStart = ProcessCpuSeconds();
    run.ok = Convert(source, final, temporary) && QFileInfo(final).size() > 0;
    run.seconds = Seconds(start, Clock::now());
    run.cpuSeconds = ProcessCpuSeconds() - cpuStart;
    ticker.stop();
    // The stretch from the last tick to the end has no closing tick of its own. If the conversion
    // blocks for 40 ms just before it returns, only this line sees the 40.
    longestNs = std::max(longestNs, sinceTick.nsecsElapsed());
    run.longestTickGapMs = longestNs / 1e6;
    return run;
}

// --- other programs ----------------------------------------------------------------------

ChildRun SpawnAndWait(const std::vector<std::string>& args)
{
    ChildRun result;
    // The pointers lead into the strings of 'args', which outlive the spawn. The cast is there
    // because posix_spawnp takes non-const pointers, though it does not change the strings.
    std::vector<char*> argv;
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    // The argument array has to end with a null pointer.
    argv.push_back(nullptr);
    int out[2];
    if (::pipe(out) != 0)
        return result;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Only standard output comes back through the pipe. Standard error goes to /dev/null, so
    // progress or warning text can neither mix with the output nor clutter the report.
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const auto start = Clock::now();
    // Looks the program up in PATH and returns an error number rather than setting errno, so
    // anything but 0 means there is no child to wait for.
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (spawned != 0) {
        ::close(out[0]);
        return result;
    }
    char buffer[4096];
    ssize_t n;
    // The pipe is drained before the child is waited for: a child with more output than the pipe
    // holds would block in write while this side blocked in wait. The loop ends when the last
    // write end closes, which is why the parent closed its own copy first.
    while ((n = ::read(out[0], buffer, sizeof buffer)) > 0)
        result.output.append(buffer, std::size_t(n));
    ::close(out[0]);
    int status = 0;
    // wait4 gives the usage of this one child. getrusage with RUSAGE_CHILDREN would give the
    // largest peak of all children so far, and a small program after a big one would get the wrong
    // figure.
    struct rusage usage {};
    ::wait4(pid, &status, 0, &usage);
    result.seconds = Seconds(start, Clock::now());
    // Linux gives ru_maxrss in KiB, so it needs no conversion.
    result.maxRssKiB = usage.ru_maxrss;
    // A child ended by a signal has no exit code and counts as failed, like one that returns
    // anything but 0.
    result.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return result;
}

// Starts the measured programs from a small process forked before Qt and GStreamer grow
// this one: Linux carries a parent's peak RSS into a child through exec, so children of
// the grown bench would all report at least the bench's own size.
class Spawner {
public:
    // Call once, before Run. If a pipe or the fork fails, m_pid stays at or below zero and Run
    // starts the programs directly from this process.
    void Start()
    {
        int request[2], reply[2];
        if (::pipe(request) != 0 || ::pipe(reply) != 0)
            return;
        // The helper keeps the environment as it was at the fork. What main sets with qputenv
        // afterwards does not reach the programs started through it, so a --child run of this
        // bench sets those variables again for itself.
        m_pid = ::fork();
        // Each side closes the ends it does not use. If the helper kept its own copy of the
        // request pipe's write end, it would never see the end of the requests and would not exit.
        if (m_pid == 0) {
            ::close(request[1]);
            ::close(reply[0]);
            // Returns when the parent closes the request pipe. The _exit after it skips the
            // destructors and the buffered output the helper inherited, which belong to the
            // parent.
            Serve(request[0], reply[1]);
            ::_exit(0);
        }
        ::close(request[0]);
        ::close(reply[1]);
        m_request = request[1];
        m_reply = reply[0];
    }
    // Closing the request pipe is the signal to stop: the helper's next read finds the end and it
    // exits. The wait must come after the close, or both sides would wait for each other.
    ~Spawner()
    {
        if (m_pid > 0) {
            ::close(m_request);
            ::close(m_reply);
            ::waitpid(m_pid, nullptr, 0);
        }
    }
    // Sends one request and blocks until its reply is there, so requests and replies always pair
    // up without numbering. The reply is the time, the peak memory, one byte for success and then
    // the program's output.
    ChildRun Run(const std::vector<std::string>& args)
    {
        if (m_pid <= 0)
            return SpawnAndWait(args);
        // Every argument is followed by a zero byte, the last one too: {"ls", "-l"} becomes the 6
        // bytes "ls\0-l\0". Arguments therefore cannot contain zero bytes themselves.
        std::string blob;
        for (const auto& a : args)
            blob += a + '\0';
        SendBlob(m_request, blob);
        ChildRun r;
        std::string answer;
        // With an 8-byte double and an 8-byte long the fixed part is 17 bytes. A shorter answer
        // cannot be taken apart, and a default result is returned.
        if (!ReadBlob(m_reply, answer) || answer.size() < sizeof(double) + sizeof(long) + 1)
            return r;
        // The values travel as raw memory, which works because both ends are the same program.
        // Their order and offsets must match what Serve writes.
        std::memcpy(&r.seconds, answer.data(), sizeof(double));
        std::memcpy(&r.maxRssKiB, answer.data() + sizeof(double), sizeof(long));
        r.ok = answer[sizeof(double) + sizeof(long)] == 1;
        r.output = answer.substr(sizeof(double) + sizeof(long) + 1);
        return r;
    }

private:
    // A pipe may hand over fewer bytes than asked for, so it reads on until the block is full. An
    // error and a closed pipe both give false; a size of 0 succeeds without reading.
    static bool ReadAll(int fd, void* data, std::size_t size)
    {
        auto* p = static_cast<char*>(data);
        while (size > 0) {
            const ssize_t n = ::read(fd, p, size);
            if (n <= 0)
                return false;
            p += n;
            size -= std::size_t(n);
        }
        return true;
    }
    // A 4-byte length goes ahead of the data, so the reader knows where a message ends although
    // its content may hold zero bytes. A failed write is only reported on standard error.
    static void SendBlob(int fd, const std::string& blob)
    {
        const std::uint32_t size = std::uint32_t(blob.size());
        if (::write(fd, &size, sizeof size) != ssize_t(sizeof size) || ::write(fd, blob.data(), size) != ssize_t(size))
            std::perror("spawner");
    }
    // False means there is no complete message, whether the pipe closed between two messages or in
    // the middle of one. 'blob' may then hold partial data.
    static bool ReadBlob(int fd, std::string& blob)
    {
        std::uint32_t size = 0;
        if (!ReadAll(fd, &size, sizeof size))
            return false;
        blob.resize(size);
        return ReadAll(fd, blob.data(), size);
    }
    // The helper's whole life: read a request, run it, answer, until the request pipe closes. The
    // programs are its children, so they start from its small memory and not from the grown bench.
    static void Serve(int in, int out)
    {
        std::string blob;
        while (ReadBlob(in, blob)) {
            std::vector<std::string> args;
            for (std::size_t at = 0; at < blob.size();) {
                // Relies on the zero byte after the last argument. For "ls\0-l\0" the ends found
                // are 2 and 5, 'at' goes 0, 3, 6, and the loop stops at the size of 6.
                const std::size_t end = blob.find('\0', at);
                args.push_back(blob.substr(at, end - at));
                at = end + 1;
            }
            const ChildRun r = SpawnAndWait(args);
            // Must be laid out as Run takes it apart: time, peak memory, success byte. The output
            // follows last, as it is the one part of varying length.
            std::string answer(sizeof(double) + sizeof(long) + 1, '\0');
            std::memcpy(answer.data(), &r.seconds, sizeof(double));
            std::memcpy(answer.data() + sizeof(double), &r.maxRssKiB, sizeof(long));
            answer[sizeof(double) + sizeof(long)] = r.ok ? 1 : 0;
            SendBlob(out, answer + r.output);
        }
    }

    // Above zero in the bench once the helper runs, 0 inside the helper, -1 before Start or after
    // a failed fork.
    pid_t m_pid = -1;
    int m_request = -1;
    int m_reply = -1;
};

// Global, so the helper is shut down when the program exits, whichever return main takes.
Spawner g_spawner;

ChildRun RunChild(const std::vector<std::string>& args) { return g_spawner.Run(args); }

bool HaveProgram(const char* name) { return !QStandardPaths::findExecutable(QString::fromLatin1(name)).isEmpty(); }

// An installed ffmpeg may have been built without libvorbis, so its encoder list, printed to
// standard output, is searched for the name. Without it the ffmpeg row is left out.
bool FfmpegHasVorbis()
{
    if (!HaveProgram("ffmpeg"))
        return false;
    const ChildRun r = RunChild({"ffmpeg", "-hide_banner", "-encoders"});
    return r.output.find("libvorbis") != std::string::npos;
}

// --- reports -----------------------------------------------------------------------------

struct Row {
    std::string name;
    std::vector<double> seconds;
    // The largest peak of all runs, not a median. For tunewell's own row Compare replaces it with
    // the child's figure.
    long maxRssKiB = 0;
    // One failed run marks the whole row as failed, though its time still goes into the median.
    bool ok = true;
};

// The ratio is this row's median over the reference: 1.2 s against 1.5 s prints 0.80. A reference
// of 0 prints 0.00 instead of dividing by it.
void PrintRow(const Row& r, double reference)
{
    const double m = Median(r.seconds);
    std::printf("  %-34s median %7.3f s  (%zu runs)  ratio %5.2f  peak RSS %7ld KiB%s\n", r.name.c_str(), m,
                r.seconds.size(), reference > 0 ? m / reference : 0.0, r.maxRssKiB, r.ok ? "" : "  FAILED");
}

// vorbisenc counts quality from 0 to 1 where oggenc and ffmpeg count to 10, so 0.1 here matches
// the -q 1 and -q:a 1 given to those two.
std::vector<std::string> GstLaunch(const QString& in, const QString& out)
{
    return {"gst-launch-1.0", "-q", "filesrc", "location=" + in.toStdString(), "!", "decodebin", "!", "audioconvert",
            "!", "audioresample", "!", "vorbisenc", "quality=0.1", "!", "oggmux", "!", "filesink",
            "location=" + out.toStdString()};
}

// Our own peak memory, measured in a child: the run alone, with an event loop, converting once.
long OurPeakRss(const char* self, const QString& in, const QString& out, long* baselineKiB)
{
    std::vector<std::string> args{self, "--child", in.toStdString(), out.toStdString()};
    if (g_direct)
        args.push_back("--graph");
    // The child is this same program. It prints its peak before converting as its only output, and
    // the peak over its whole life comes from wait4; the difference is what the conversion added.
    // A failed child gives -1.
    const ChildRun r = RunChild(args);
    *baselineKiB = std::atol(r.output.c_str());
    return r.ok ? r.maxRssKiB : -1;
}

// What showing progress costs: the 3-minute MP3 converted with the run's progress tick and
// its position and duration queries, and without them, the two alternating so that a
// drifting machine favours neither; medians, and the longest GUI-timer gap with them on.
struct ProgressCost {
    double withSeconds = 0;
    double withoutSeconds = 0;
    double withCpuSeconds = 0;
    double withoutCpuSeconds = 0;
    double longestGapMs = 0;        // the worst run's, with progress
    double medianLongestGapMs = 0;  // the median run's: less moved by other work on the machine
    double withoutLongestGapMs = 0;        // the same without progress
    double withoutMedianLongestGapMs = 0;
    bool ok = true;
};

ProgressCost MeasureProgressCost(const QString& mp3, const QString& out, int runs)
{
    std::vector<double> with, without, withCpu, withoutCpu, gaps, withoutGaps;
    ProgressCost cost;
    for (int round = 0; round < runs; ++round) {
        for (int k = 0; k < 2; ++k) {
            // Swaps who goes first each round: round 0 runs with then without, round 1 without
            // then with. A warm cache left by the first run of a pair therefore does not help the
            // same side each time.
            const bool on = (k + round) % 2 == 0;
            g_progressQueries = on;
            const TimedRun r = TimeConversion(mp3, out, true);
            cost.ok = cost.ok && r.ok;
            (on ? with : without).push_back(r.seconds);
            (on ? withCpu : withoutCpu).push_back(r.cpuSeconds);
            (on ? gaps : withoutGaps).push_back(r.longestTickGapMs);
        }
    }
    // The setting is global, so it is put back for any conversion that follows.
    g_progressQueries = true;
    cost.withSeconds = Median(with);
    cost.withoutSeconds = Median(without);
    cost.withCpuSeconds = Median(withCpu);
    // max_element of an empty vector gives its end, which must not be read, hence the test.
    cost.longestGapMs = gaps.empty() ? 0 : *std::max_element(gaps.begin(), gaps.end());
    cost.medianLongestGapMs = Median(gaps);
    cost.withoutLongestGapMs = withoutGaps.empty() ? 0 : *std::max_element(withoutGaps.begin(), withoutGaps.end());
    cost.withoutMedianLongestGapMs = Median(withoutGaps);
    cost.withoutCpuSeconds = Median(withoutCpu);
    return cost;
}

std::string ProgressCostLine(const ProgressCost& c)
{
    char line[256];
    // A reference median of 0 gives a ratio of 0 instead of a division by zero. Otherwise 4.08 s
    // with progress and 4.00 s without print as 1.020, just on the target.
    std::snprintf(line, sizeof line,
                  "3-minute MP3: time with progress %.3f x without (target <= 1.02); processor time %.3f x%s",
                  c.withoutSeconds > 0 ? c.withSeconds / c.withoutSeconds : 0.0,
                  c.withoutCpuSeconds > 0 ? c.withCpuSeconds / c.withoutCpuSeconds : 0.0, c.ok ? "" : "  FAILED");
    return line;
}

void PrintProgressCost(const ProgressCost& c, int runs)
{
    std::printf("Progress, 3-minute MP3 (%d runs each, alternating):\n", runs);
    std::printf("  %-34s median %7.3f s, processor %7.3f s\n", "with the 250 ms tick and queries:", c.withSeconds,
                c.withCpuSeconds);
    std::printf("  %-34s median %7.3f s, processor %7.3f s\n", "without them:", c.withoutSeconds, c.withoutCpuSeconds);
    std::printf("  %-34s %.1f ms in the worst run, %.1f ms in the median run\n", "longest 10 ms GUI-timer gap, with:",
                c.longestGapMs, c.medianLongestGapMs);
    std::printf("  %-34s %.1f ms in the worst run, %.1f ms in the median run\n\n", "                             without:",
                c.withoutLongestGapMs, c.withoutMedianLongestGapMs);
}

int ProgressOnly(int runs)
{
    QTemporaryDir dir;
    const QString mp3 = dir.filePath(QStringLiteral("signal.mp3"));
    std::printf("Generating a 3-minute signal (stereo, 44.1 kHz, noise and tones) as MP3...\n");
    if (!Generate(mp3, 180, true)) {
        std::printf("could not generate the signal\n");
        return 1;
    }
    const ProgressCost c = MeasureProgressCost(mp3, dir.filePath(QStringLiteral("ours.ogg")), runs);
    PrintProgressCost(c, runs);
    std::printf("Targets\n  %s\n", ProgressCostLine(c).c_str());
    std::printf("  Longest gap between two ticks of a 10 ms GUI timer, with progress: %.1f ms (target <= 25); "
                "median run %.1f ms\n",
                c.longestGapMs, c.medianLongestGapMs);
    // The exit code reflects only whether the conversions worked; a missed target shows in the
    // text alone.
    return c.ok ? 0 : 1;
}

int Compare(const char* self, int runs)
{
    QTemporaryDir dir;
    const QString wav = dir.filePath(QStringLiteral("signal.wav"));
    const QString mp3 = dir.filePath(QStringLiteral("signal.mp3"));
    const QString shortWav = dir.filePath(QStringLiteral("short.wav"));
    const QString shortMp3 = dir.filePath(QStringLiteral("short.mp3"));
    std::printf("Generating 3-minute and 1-second signals (stereo, 44.1 kHz, noise and tones)...\n");
    if (!Generate(wav, 180, false) || !Generate(mp3, 180, true) || !Generate(shortWav, 1, false)
        || !Generate(shortMp3, 1, true)) {
        std::printf("could not generate the signals\n");
        return 1;
    }
    const bool ffmpeg = FfmpegHasVorbis();
    const bool oggenc = HaveProgram("oggenc");
    // The other programs all write to this one name in turn, while tunewell has its own, so its
    // last output is still there for ogginfo after the rounds.
    const QString other = dir.filePath(QStringLiteral("other.ogg"));
    const QString ours = dir.filePath(QStringLiteral("ours.ogg"));
    std::printf("Conversion: %s, quality %d (1.0 shown), %d runs each\n\n",
                g_direct ? "media graph (--graph)" : "media job", g_qualityPosition, runs);

    // Contenders run in turns, the order rotating each round, so that a machine whose
    // speed drifts (other work, clock changes) does not favour any of them.
    struct Contender {
        std::string name;
        std::function<ChildRun()> run;
    };
    // Kept across all sources and added to by the progress measurement, for the single target line
    // at the end.
    double worstGap = 0;
    std::vector<std::string> targets;
    for (const QString& source : {mp3, wav, shortMp3, shortWav}) {
        const bool isMp3 = source.endsWith(QLatin1String(".mp3"));
        const bool isShort = source == shortMp3 || source == shortWav;
        const std::string label = isShort ? (isMp3 ? "1-second MP3" : "1-second WAV") : (isMp3 ? "3-minute MP3" : "3-minute WAV");
        std::printf("%s: %s, %lld KiB\n", label.c_str(), qPrintable(QFileInfo(source).fileName()),
                    QFileInfo(source).size() / 1024);
        std::vector<Contender> contenders;
        // Tunewell must come first and gst-launch second: the code after the rounds reads rows[0]
        // and rows[1] by position.
        contenders.push_back({"tunewell", [&] {
                                  const TimedRun r = TimeConversion(source, ours, true);
                                  // The target for the gap speaks of 3-minute transcodes, so the
                                  // 1-second files stay out of it.
                                  if (!isShort)
                                      worstGap = std::max(worstGap, r.longestTickGapMs);
                                  ChildRun c;
                                  c.ok = r.ok;
                                  c.seconds = r.seconds;
                                  return c;
                              }});
        contenders.push_back({"gst-launch-1.0 (plain chain)", [&] { return RunChild(GstLaunch(source, other)); }});
        // oggenc does not read MP3, so it competes on the WAV sources only.
        if (!isMp3 && oggenc)
            contenders.push_back({"oggenc -q 1", [&] {
                                      return RunChild({"oggenc", "-Q", "-q", "1", "-o", other.toStdString(),
                                                       source.toStdString()});
                                  }});
        if (ffmpeg)
            contenders.push_back({"ffmpeg -c:a libvorbis -q:a 1", [&] {
                                      return RunChild({"ffmpeg", "-v", "error", "-y", "-i", source.toStdString(),
                                                       "-c:a", "libvorbis", "-q:a", "1", other.toStdString()});
                                  }});
        std::vector<Row> rows;
        for (const auto& c : contenders)
            rows.push_back(Row{c.name, {}, 0, true});
        for (int round = 0; round < runs; ++round) {
            for (std::size_t k = 0; k < contenders.size(); ++k) {
                // Shifts the start by one each round: with three contenders, round 0 runs 0, 1, 2
                // and round 1 runs 1, 2, 0. Rows keep their fixed index, so the results still land
                // in the right place.
                const std::size_t i = (k + std::size_t(round)) % contenders.size();
                const ChildRun r = contenders[i].run();
                rows[i].ok = rows[i].ok && r.ok;
                rows[i].seconds.push_back(r.seconds);
                rows[i].maxRssKiB = std::max(rows[i].maxRssKiB, r.maxRssKiB);
            }
        }
        const bool valid = RunChild({"ogginfo", ours.toStdString()}).ok;
        std::vector<double> render;
        for (int i = 0; i < runs; ++i)
            render.push_back(RenderSeconds(source));
        long baseline = 0;
        // The bench's own peak would include the window and all earlier runs, so the contender
        // leaves memory out and a fresh child supplies it here.
        rows[0].maxRssKiB = OurPeakRss(self, source, dir.filePath(QStringLiteral("child.ogg")), &baseline);
        const double reference = Median(rows[1].seconds);
        for (const Row& row : rows)
            PrintRow(row, reference);
        std::printf("  %-34s %s\n", "tunewell output, ogginfo:", valid ? "valid" : "INVALID");
        std::printf("  %-34s median %7.3f s\n", "tunewell decode check alone:", Median(render));
        std::printf("  %-34s %ld KiB before converting (libraries and GStreamer loaded); %ld KiB added by the conversion\n",
                    "tunewell memory:", baseline, rows[0].maxRssKiB - baseline);
        std::printf("  (ratios are to gst-launch-1.0; tunewell's time excludes its own start-up)\n\n");

        // Finds a row by the start of its name, so "gst-launch" matches "gst-launch-1.0 (plain
        // chain)". A program that did not take part gives 0, and its target line then shows 0.00.
        auto ratio = [&](const char* name) {
            for (const Row& row : rows)
                if (row.name.rfind(name, 0) == 0)
                    return Median(rows[0].seconds) / Median(row.seconds);
            return 0.0;
        };
        char line[256];
        if (!isShort && isMp3) {
            std::snprintf(line, sizeof line, "%s: time %.2f x ffmpeg (target <= 0.95), %.2f x gst-launch (target <= 0.95)",
                          label.c_str(), ratio("ffmpeg"), ratio("gst-launch"));
            targets.emplace_back(line);
            // Two views of memory. With a peak of 60000 KiB, 40000 of it before converting, and
            // 50000 for gst-launch, the line shows 1.20 and an own share of (60000 - 40000) /
            // 50000 = 0.40.
            std::snprintf(line, sizeof line,
                          "%s: peak memory %.2f x gst-launch (target <= 1.2); the conversion's own share %.2f x",
                          label.c_str(), double(rows[0].maxRssKiB) / rows[1].maxRssKiB,
                          double(rows[0].maxRssKiB - baseline) / rows[1].maxRssKiB);
            targets.emplace_back(line);
        } else if (!isShort) {
            std::snprintf(line, sizeof line, "%s: time %.2f x oggenc -q 1 (target <= 1.05)", label.c_str(), ratio("oggenc"));
            targets.emplace_back(line);
        } else {
            std::snprintf(line, sizeof line, "%s: time %.2f x gst-launch (target <= 1.2)", label.c_str(), ratio("gst-launch"));
            targets.emplace_back(line);
        }
    }
    ProgressCost progress;
    // The direct graph path has no progress queries to switch, so there would be nothing to
    // compare.
    if (!g_direct) {
        progress = MeasureProgressCost(mp3, ours, runs);
        PrintProgressCost(progress, runs);
        targets.push_back(ProgressCostLine(progress));
        worstGap = std::max(worstGap, progress.longestGapMs);
    }
    char line[256];
    std::snprintf(line, sizeof line, "Longest gap between two ticks of a 10 ms GUI timer, 3-minute transcodes: %.1f ms (target <= 25)",
                  worstGap);
    targets.emplace_back(line);
    std::printf("Targets\n");
    for (const auto& t : targets)
        std::printf("  %s\n", t.c_str());
    return 0;
}

// The peak so far, not the present use. Taken before the conversion, it can be subtracted from the
// child's final peak.
long SelfRssKiB()
{
    struct rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

}  // namespace

int main(int argc, char** argv)
{
    g_spawner.Start();  // first, while this process is still small
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("TUNEWELL_AUDIO_SINK"))
        qputenv("TUNEWELL_AUDIO_SINK", "fakesink");
    QTemporaryDir runtime;  // a private runtime folder: never meet a running Tunewell
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());

    // Handled before the option loop and before any application object exists; the batch child
    // reads the arguments itself.
    if (argc > 1 && std::strcmp(argv[1], "--batch-child") == 0)
        return RunBatchChild(argc, argv);

    QStringList files;
    QString outDir;
    QString childIn, childOut;
    int runs = 5;
    bool progressOnly = false;
    bool batch = false;
    bool flushCost = false;
    bool hashCost = false;
    // The chain compares each argument with the known options and takes what is left as a source
    // file. An option that needs values matches only if enough arguments follow it.
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        if (a == QLatin1String("--out") && i + 1 < argc)
            outDir = QString::fromLocal8Bit(argv[++i]);
        else if (a == QLatin1String("--runs") && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else if (a == QLatin1String("--graph"))
            g_direct = true;
        else if (a == QLatin1String("--progress"))
            progressOnly = true;
        else if (a == QLatin1String("--batch"))
            batch = true;
        else if (a == QLatin1String("--flush-cost"))
            flushCost = true;
        else if (a == QLatin1String("--hash-cost"))
            hashCost = true;
        else if (a == QLatin1String("--child") && i + 2 < argc) {
            childIn = QString::fromLocal8Bit(argv[++i]);
            childOut = QString::fromLocal8Bit(argv[++i]);
        } else
            files.append(QFileInfo(a).absoluteFilePath());
    }

    const MessageHandler boxes = [](const QString& text) { std::fprintf(stderr, "message: %s\n", qPrintable(text)); };
    if (!childIn.isEmpty()) {
        // The memory figure is that of the conversion itself: the run needs no window,
        // so the child has only an event loop, as gst-launch has.
        QCoreApplication app(argc, argv);
        // Initialised before the reading below, so GStreamer's libraries count as baseline and not
        // as memory used by the conversion.
        gst_init(nullptr, nullptr);
        std::printf("%ld\n", SelfRssKiB());
        std::fflush(stdout);
        return TimeConversion(childIn, childOut, true).ok ? 0 : 1;
    }

    TunewellApplication app(argc, argv);
    SystemDriveTable drives;
    // Needs the application and the drive table to exist already; being declared last, it is also
    // destroyed before them.
    TVornicForm form(drives);  // the run reports to the window; it stays hidden
    form.boxes().setHandler(boxes);
    // The measured quality follows the window's setting. The --child run has returned before this
    // point and keeps the initial 10.
    g_qualityPosition = form.qualitySlider()->value();
    gst_init(nullptr, nullptr);
    // The modes exclude each other, and the first one tested wins if several are given.
    if (batch)
        return RunBatchBench(argv[0], {RunChild, GstLaunch});
    if (flushCost)
        return RunFlushCostBench(argv[0], {RunChild, GstLaunch});
    if (hashCost)
        return RunHashCostBench(argv[0], {RunChild, GstLaunch});
    if (progressOnly)
        return ProgressOnly(runs);
    if (files.isEmpty())
        return Compare(argv[0], runs);
    if (outDir.isEmpty()) {
        std::fprintf(stderr, "usage: %s [--runs N] [--graph] [--progress] [FILE... --out DIR] | --batch | --flush-cost | --hash-cost\n", argv[0]);
        return 2;
    }
    QDir().mkpath(outDir);
    int failures = 0;
    for (const QString& source : files) {
        // Here the name rule picks the output, and 'fresh' is false, so a file already in the
        // folder is not removed to make room.
        const QString final = TranscodeName(QDir(outDir).absolutePath() + QLatin1Char('/'), source);
        const TimedRun r = TimeConversion(source, final, false);
        failures += r.ok ? 0 : 1;
        std::printf("%-9s %10lld bytes %8.3f s  %s -> %s\n", r.ok ? "converted" : "failed",
                    r.ok ? QFileInfo(final).size() : 0LL, r.seconds, qPrintable(source), qPrintable(final));
    }
    // One failed file is enough for exit code 1, but the others are still converted first; wrong
    // usage gives 2.
    return failures ? 1 : 0;
}
