// A long batch in one process, as when a whole library is dropped: 300 short files
// through the real transcode run with the descriptor limit at 256. Every file must
// convert, and nothing may grow from one transcode to the next: open descriptors,
// live GStreamer objects (counted by GStreamer's leaks tracer), memory held.
#include "gst_fixtures.h"
#include "job_runner.h"

#include "media/MediaRun.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gst/gst.h>
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cstddef>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>

#if defined(__SANITIZE_THREAD__)
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

// The leaks tracer only counts what is made after gst_init, so it has to be chosen before
// anything in the process starts GStreamer.
const bool g_tracerChosen = [] {
    // GstObjects only (elements, pads, buses, tasks): a leaked message or buffer holds
    // one of those, and the tracker's own records stay small.
    ::setenv("GST_TRACERS", "leaks(filters=GstObject,log-leaks-on-deinit=false)", 1);
    return true;
}();

int OpenDescriptors()
{
    return int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size()) - 1;
}

// The memory the process holds: its resident size. Under ThreadSanitizer most of that is
// the sanitizer's own (a shadow of every byte touched, a history for every thread, and a
// transcode starts threads), so there it is the bytes its allocator has handed out and not
// had back: every allocation goes through it, the libraries' too.
long HeldKiB()
{
#if defined(__SANITIZE_THREAD__)
    return long(__sanitizer_get_current_allocated_bytes() / 1024);
#else
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0)
            return std::atol(line.c_str() + 6);
    return -1;
#endif
}

// The leaks tracer of this process, or null when it is not running.
GstTracer* LeaksTracer()
{
    GList* tracers = gst_tracing_get_active_tracers();
    GstTracer* found = nullptr;
    for (GList* t = tracers; t; t = t->next)
        if (!found && std::string(G_OBJECT_TYPE_NAME(t->data)) == "GstLeaksTracer")
            found = GST_TRACER(gst_object_ref(t->data));
    g_list_free_full(tracers, gst_object_unref);
    return found;
}

// GStreamer objects made and not freed since the last checkpoint of the leaks tracer's
// activity tracking, by type name; objects that were there before and went away do not
// count. (Its live-object list cannot be used here: it hands over, and so frees, the
// objects it lists.)
std::map<std::string, int> GstObjectsMadeSinceCheckpoint(GstTracer* tracer)
{
    std::map<std::string, int> net;
    GstStructure* checkpoint = nullptr;
    g_signal_emit_by_name(tracer, "activity-get-checkpoint", &checkpoint);
    if (!checkpoint)
        return net;
    for (const auto& [field, step] : {std::pair{"objects-created-list", 1}, std::pair{"objects-removed-list", -1}}) {
        const GValue* list = gst_structure_get_value(checkpoint, field);
        for (guint i = 0; list && i < gst_value_list_get_size(list); ++i) {
            const GstStructure* object = gst_value_get_structure(gst_value_list_get_value(list, i));
            net[gst_structure_get_string(object, "type-name")] += step;
        }
    }
    gst_structure_free(checkpoint);
    std::erase_if(net, [](const auto& entry) { return entry.second <= 0; });
    return net;
}

class LimitedDescriptors {
public:
    explicit LimitedDescriptors(rlim_t limit)
    {
        ::getrlimit(RLIMIT_NOFILE, &m_saved);
        struct rlimit lowered = m_saved;
        lowered.rlim_cur = std::min<rlim_t>(limit, m_saved.rlim_max);
        m_ok = ::setrlimit(RLIMIT_NOFILE, &lowered) == 0;
    }
    ~LimitedDescriptors() { ::setrlimit(RLIMIT_NOFILE, &m_saved); }
    bool ok() const { return m_ok; }

private:
    struct rlimit m_saved {};
    bool m_ok = false;
};

TEST(LongBatchTest, ThreeHundredTranscodesInOneProcessLeaveNothingBehind)
{
    ASSERT_TRUE(g_tracerChosen);
    // No window: its diagnostic console keeps every log line by design, and what is
    // measured here is the media run itself.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString player = dir.filePath(QStringLiteral("player"));
    ASSERT_TRUE(QDir().mkpath(player));
    const QString tone = dir.filePath(QStringLiteral("tone.wav"));
    ASSERT_TRUE(fixtures::MakeTone(tone, {fixtures::Format::Wav, 0.2}));

    constexpr int Files = 300;
    QStringList sources;
    for (int i = 0; i < Files; ++i) {
        const QString source = dir.filePath(QStringLiteral("track %1.wav").arg(i, 3, 10, QLatin1Char('0')));
        ASSERT_TRUE(QFile::copy(tone, source));
        sources << source;
    }
    const LimitedDescriptors limit(256);
    ASSERT_TRUE(limit.ok());

    // Every tenth file is followed by one that fails (not audio), so the ways out of a run
    // that fails are counted too.
    const QString notAudio = dir.filePath(QStringLiteral("notes.mp3"));
    {
        QFile text(notAudio);
        ASSERT_TRUE(text.open(QIODevice::WriteOnly));
        text.write(QByteArray("not audio at all\n").repeated(200));
    }
    int refused = 0;
    auto convert = [&](int i) {
        const QString name = QStringLiteral("track %1.ogg").arg(i, 3, 10, QLatin1Char('0'));
        const bool ok = testjobs::RunMediaJob(sources[i], player + '/' + name, player + QStringLiteral("/new_song.ogg")).ok;
        if (i % 10 == 5) {
            const testjobs::JobEnd refusal
                = testjobs::RunMediaJob(notAudio, player + QStringLiteral("/notes.ogg"), player + QStringLiteral("/new_song.ogg"));
            if (!refusal.ok && refusal.failure == TransferFailure::Damaged)
                ++refused;
        }
        return ok;
    };
    // The first transcodes load the plugins and make GStreamer's one-time objects; the
    // first file no decoder takes loads every type finder.
    ASSERT_TRUE(convert(0));
    ASSERT_TRUE(convert(1));
    ASSERT_FALSE(testjobs::RunMediaJob(notAudio, player + QStringLiteral("/notes.ogg"), player + QStringLiteral("/new_song.ogg")).ok);
    const int fdsBefore = OpenDescriptors();
    int converted = 2;

    // First half: memory held. The tracker's own records would grow it, so it is not
    // tracking yet.
    const long heldBefore = HeldKiB();
    for (int i = 2; i < Files / 2; ++i)
        converted += convert(i) ? 1 : 0;
    const long grown = HeldKiB() - heldBefore;
    // 148 transcodes and 15 refusals: the allocator's own ups and downs stay near 2 MiB,
    // while a leak of 50 KB a transcode (the bus leak cost 260 KB) would pass 7 MiB.
    // Under AddressSanitizer freed memory is held back on purpose: only the counts apply.
#ifndef __SANITIZE_ADDRESS__
    EXPECT_LT(grown, 6 * 1024) << "memory held grew by " << grown << " KiB";
#endif

    // Second half: GStreamer objects made and not freed.
    GstTracer* tracer = LeaksTracer();
    ASSERT_NE(tracer, nullptr) << "the leaks tracer is not running: GStreamer objects cannot be counted";
    g_signal_emit_by_name(tracer, "activity-start-tracking");
    for (int i = Files / 2; i < Files; ++i)
        converted += convert(i) ? 1 : 0;
    // A stopped task's thread lets go of it a moment after the join returns.
    gst_task_cleanup_all();
    std::string alive;
    for (const auto& [type, count] : GstObjectsMadeSinceCheckpoint(tracer))
        alive += type + ": " + std::to_string(count) + "\n";
    g_signal_emit_by_name(tracer, "activity-stop-tracking");
    gst_object_unref(tracer);
    EXPECT_EQ(alive, "") << "GStreamer objects made during the batch and still alive";

    EXPECT_EQ(converted, Files);
    EXPECT_EQ(refused, Files / 10) << "the broken files were refused as damaged";
    EXPECT_EQ(QDir(player).entryList(QDir::Files).size(), Files) << "only the results, no temporary files";
    EXPECT_EQ(OpenDescriptors(), fdsBefore);
    RecordProperty("descriptors", fdsBefore);
    RecordProperty("memory_growth_kib", int(grown));
}

}  // namespace
