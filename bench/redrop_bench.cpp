// Re-drop benchmark. A 12-track album (a minute a track by default, tagged as one album)
// of each format Tunewell transcodes or copies (MP3, AAC/M4A, FLAC, Opus, WAV, Ogg) is
// dropped on an empty player folder through the real window and transfer queue, then
// dropped again; then a player that already holds 5,000 songs gets an MP3 album twice.
// Prints the time of each drop, from the drop until the queue is idle, and the second as
// a share of the first: a song already on the player should cost next to nothing (target:
// under 5 %). Checks that the second drop left every file as it was.
//
// Then what knowing a source costs: for 300 three-second MP3s, the CPU time per file of
// reading its length, tags and identity record as the run does, of GStreamer's discoverer
// (the old way), and of an encode alone (decode + Vorbis encode, nothing written), which
// is the limit a file's total cost cannot go below. Target: under 5 ms per file.
//
//   redrop_bench [--tracks N] [--seconds S] [--songs K] [--formats mp3,m4a,...]
//                (defaults: 12, 60, 5000, every format)
//
// TUNEWELL_JOBS applies as in the program.
#include "app/MessageBox.h"
#include "app/TunewellApplication.h"
#include "app/VornicForm.h"
#include "platform/SystemDriveTable.h"
#include "platform/TransferFailure.h"
#include "transfer/TransferRun.h"
#include "media/SourceRecord.h"
#include "media/SourceTags.h"
#include "platform/NativePath.h"

#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <gst/gst.h>
#include <gst/pbutils/pbutils.h>
#include <sys/stat.h>
#include <ctime>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace {

using Clock = std::chrono::steady_clock;

struct Format {
    const char* name;
    const char* extension;
    const char* chain;  // after audioconvert
};

const Format Formats[] = {
    {"MP3", "mp3", "lamemp3enc ! id3v2mux"},
    {"AAC/M4A", "m4a", "avenc_aac ! mp4mux"},
    {"FLAC", "flac", "flacenc"},
    {"Opus", "opus", "audioresample ! audio/x-raw,rate=48000 ! opusenc ! oggmux"},
    {"WAV", "wav", "wavenc"},
    {"Ogg", "ogg", "vorbisenc ! oggmux"},
};

bool Generate(const QString& path, const Format& format, int track, double seconds)
{
    // A tone per track, so no two tracks are the same song; tagged as one album.
    const QString pipeline = QStringLiteral(
        "audiotestsrc num-buffers=%1 samplesperbuffer=4410 freq=%2 ! audio/x-raw,rate=44100,channels=2 "
        "! audioconvert ! taginject tags=title=Track%3,artist=Bench,album=Bench-%4 ! %5 ! filesink")
                                 .arg(int(seconds * 10))
                                 .arg(220 + 40 * track)
                                 .arg(track)
                                 .arg(QString::fromLatin1(format.extension))
                                 .arg(QString::fromLatin1(format.chain));
    QStringList args = pipeline.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    args.prepend(QStringLiteral("-q"));
    args.append(QStringLiteral("location=") + path);
    QProcess tool;
    tool.start(QStringLiteral("gst-launch-1.0"), args);
    if (!tool.waitForFinished(120000) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
        return false;
    return QFileInfo(path).size() > 0;
}

double CpuSeconds()
{
    timespec t{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// CPU seconds of decoding and encoding the file with nothing written: the encode-only
// limit of what a transcode costs.
bool EncodeOnly(const QString& path)
{
    GError* error = nullptr;
    GstElement* pipeline = gst_parse_launch(
        "filesrc name=src ! decodebin ! audioconvert ! audioresample ! vorbisenc quality=0.1 ! oggmux ! fakesink", &error);
    if (error)
        g_error_free(error);
    if (!pipeline)
        return false;
    GstElement* src = gst_bin_get_by_name(GST_BIN(pipeline), "src");
    g_object_set(src, "location", NativePath(path).constData(), nullptr);
    gst_object_unref(src);
    gst_element_set_state(pipeline, GST_STATE_PLAYING);
    GstBus* bus = gst_element_get_bus(pipeline);
    GstMessage* message = gst_bus_timed_pop_filtered(bus, 60 * GST_SECOND, GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
    const bool ok = message && GST_MESSAGE_TYPE(message) == GST_MESSAGE_EOS;
    if (message)
        gst_message_unref(message);
    gst_object_unref(bus);
    gst_element_set_state(pipeline, GST_STATE_NULL);
    gst_object_unref(pipeline);
    return ok;
}

bool Discover(GstDiscoverer* discoverer, const QString& path)
{
    gchar* uri = gst_filename_to_uri(NativePath(path).constData(), nullptr);
    GstDiscovererInfo* info = uri ? gst_discoverer_discover_uri(discoverer, uri, nullptr) : nullptr;
    g_free(uri);
    const bool ok = info && GST_CLOCK_TIME_IS_VALID(gst_discoverer_info_get_duration(info));
    if (info)
        g_object_unref(info);
    return ok;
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
    // The pass's end is taken when it says so; the poll only ends the wait.
    std::optional<Clock::time_point> end;
    const QMetaObject::Connection ended = QObject::connect(&form.Run(), &TransferRun::finished, [&] { end = Clock::now(); });
    QTimer::singleShot(0, &form, [&] {
        start = Clock::now();
        dropped = true;
        form.Run().WMDropFiles(files);
    });
    poll.start(5);
    loop.exec();
    QObject::disconnect(ended);
    const double seconds = std::chrono::duration<double>(end.value_or(Clock::now()) - start).count();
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
    int tracks = 12, songs = 5000;
    QStringList only;  // extensions; all when empty
    double seconds = 60;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--tracks") == 0)
            tracks = std::max(1, std::atoi(argv[i + 1]));
        else if (std::strcmp(argv[i], "--seconds") == 0)
            seconds = std::max(1, std::atoi(argv[i + 1]));
        else if (std::strcmp(argv[i], "--songs") == 0)
            songs = std::max(0, std::atoi(argv[i + 1]));
        else if (std::strcmp(argv[i], "--formats") == 0)
            only = QString::fromLatin1(argv[i + 1]).split(QLatin1Char(','));
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir work;
    // Never meet a running Tunewell or the user's settings; the player is E:, nothing else.
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(work.filePath(QStringLiteral("runtime"))));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(work.filePath(QStringLiteral("config"))));
    ::mkdir(QFile::encodeName(work.filePath(QStringLiteral("runtime"))).constData(), 0700);
    const QString player = work.filePath(QStringLiteral("player"));
    QDir().mkpath(player);
    QFile marker(player + QStringLiteral("/convert.dat"));
    if (!marker.open(QIODevice::WriteOnly) || marker.write("x\nEnglish\nRe-drop benchmark player\n") < 0)
        return 1;
    marker.close();
    qputenv("TUNEWELL_DRIVE_E", QFile::encodeName(player));
    qputenv("TUNEWELL_VOLUME_DIRS", "");

    auto album = [&](const Format& format, const QString& folder) {
        QDir().mkpath(folder);
        QStringList files;
        for (int t = 1; t <= tracks; ++t) {
            const QString path = folder + QStringLiteral("/%1 Track %1.%2").arg(t, 2, 10, QLatin1Char('0')).arg(QLatin1String(format.extension));
            if (!Generate(path, format, t, seconds)) {
                std::fprintf(stderr, "cannot make %s with gst-launch-1.0\n", qPrintable(path));
                return QStringList();
            }
            files.append(path);
        }
        return files;
    };
    auto clearPlayer = [&] {
        for (const QString& name : QDir(player).entryList(QDir::Files | QDir::Hidden | QDir::System))
            if (name != QLatin1String("convert.dat"))
                QFile::remove(player + QLatin1Char('/') + name);
    };

    int messages = 0;
    const MessageHandler boxes = [&messages](const QString& text) {
        ++messages;
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
    };
    TunewellApplication app(argc, argv);
    SystemDriveTable drives;
    TVornicForm form(drives);  // finds the player at start-up; stays hidden
    form.boxes().setHandler(boxes);
    if (form.session().letter() != 'E') {
        std::fprintf(stderr, "the player folder was not found as E:\n");
        return 1;
    }

    std::printf("Re-drop of a %d-track album (%.0f s a track), TUNEWELL_JOBS=%s; the second drop as a share of the "
                "first (target < 5 %%)\n",
                tracks, seconds, qEnvironmentVariableIsEmpty("TUNEWELL_JOBS") ? "default" : qgetenv("TUNEWELL_JOBS").constData());
    int problems = 0;
    // One album dropped twice on the player as it stands; prints the line.
    auto twice = [&](const char* what, const QStringList& files) {
        QMap<QString, int> first, second;
        const double firstSeconds = Drop(form, files, &first);
        const QMap<QString, QString> afterFirst = Snapshot(player);
        const double secondSeconds = Drop(form, files, &second);
        const QMap<QString, QString> afterSecond = Snapshot(player);
        std::printf("  %-28s first %8.3f s  second %7.3f s  share %6.2f %%\n", what, firstSeconds, secondSeconds,
                    100.0 * secondSeconds / firstSeconds);
        if (first.value(QStringLiteral("OK")) != files.size()) {
            PrintOutcomes("PROBLEM, the first drop", first);
            ++problems;
        }
        if (second.value(QStringLiteral("Already on the player")) != files.size()) {
            PrintOutcomes("PROBLEM, the second drop", second);
            ++problems;
        }
        if (afterSecond != afterFirst) {
            std::printf("    PROBLEM: the second drop changed the player's files:\n");
            for (auto it = afterSecond.begin(); it != afterSecond.end(); ++it)
                if (afterFirst.value(it.key()) != it.value())
                    std::printf("      %s %s\n", afterFirst.contains(it.key()) ? "changed" : "new    ", qPrintable(it.key()));
            ++problems;
        }
    };
    for (const Format& format : Formats) {
        if (!only.isEmpty() && !only.contains(QLatin1String(format.extension)))
            continue;
        const QStringList files = album(format, work.filePath(QStringLiteral("album-") + QLatin1String(format.extension)));
        if (files.isEmpty())
            return 1;
        clearPlayer();
        twice(format.name, files);
    }

    // A player that holds thousands of songs already: each a short Ogg file of its own.
    if (songs > 0) {
        clearPlayer();
        const QString one = work.filePath(QStringLiteral("filler.ogg"));
        if (!Generate(one, Formats[5], 0, 1))
            return 1;
        const QByteArray bytes = [&] {
            QFile f(one);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        for (int i = 0; i < songs; ++i) {
            QFile f(player + QStringLiteral("/Song %1.ogg").arg(i, 5, 10, QLatin1Char('0')));
            if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
                return 1;
        }
        const QStringList files = album(Formats[0], work.filePath(QStringLiteral("album-big")));
        twice(qPrintable(QStringLiteral("MP3, %1 songs on the player").arg(songs)), files);
    }

    // What knowing a source costs, per file, against the encode-only limit.
    constexpr int Distinct = 30, Copies = 10;
    const QString shortFolder = work.filePath(QStringLiteral("short"));
    QDir().mkpath(shortFolder);
    QStringList shorts;
    for (int i = 0; i < Distinct; ++i) {
        const QString path = shortFolder + QStringLiteral("/s%1.mp3").arg(i);
        if (!Generate(path, Formats[0], i, 3))
            return 1;
        for (int c = 0; c < Copies; ++c) {
            const QString copy = shortFolder + QStringLiteral("/s%1-%2.mp3").arg(i).arg(c);
            QFile::copy(path, copy);
            shorts << copy;
        }
    }
    double start = CpuSeconds();
    int read = 0;
    for (const QString& path : shorts)
        read += media::ReadSourceTags(NativePath(path)) && !media::SourceRecord(NativePath(path)).isEmpty();
    const double planning = (CpuSeconds() - start) / shorts.size();
    GstDiscoverer* discoverer = gst_discoverer_new(10 * GST_SECOND, nullptr);
    start = CpuSeconds();
    int discovered = 0;
    for (int i = 0; i < Distinct * 2 && discoverer; ++i)
        discovered += Discover(discoverer, shorts.at(i));
    const double discovering = (CpuSeconds() - start) / (Distinct * 2);
    if (discoverer)
        g_object_unref(discoverer);
    start = CpuSeconds();
    int encoded = 0;
    for (int i = 0; i < Distinct * 2; ++i)
        encoded += EncodeOnly(shorts.at(i));
    const double encoding = (CpuSeconds() - start) / (Distinct * 2);
    std::printf("Knowing a source, CPU per three-second MP3 (%d files read, %d through the discoverer, %d encoded):\n",
                read, discovered, encoded);
    std::printf("  length, tags and identity record (TagLib + hash): %7.2f ms (target < 5 ms)\n", planning * 1000);
    std::printf("  GStreamer's discoverer (the old way):             %7.2f ms\n", discovering * 1000);
    std::printf("  encode only (decode + Vorbis, nothing written):   %7.2f ms; reading costs %.1f %% of it\n",
                encoding * 1000, 100.0 * planning / encoding);
    if (read != shorts.size())
        ++problems;
    std::printf("  boxes shown: %d\n", messages);
    return problems == 0 ? 0 : 1;
}
