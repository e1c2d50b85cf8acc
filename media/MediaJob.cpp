#include "media/MediaJob.h"

#include "core/DebugLog.h"
#include "media/DSUtils.h"
#include "media/JobTexts.h"
#include "media/OggHeaderPatch.h"
#include "media/SongInfo.h"
#include "media/SourceRecord.h"
#include "platform/FileOps.h"
#include "platform/NativePath.h"
#include "player/FileHelpers.h"
#include "player/UiText.h"

#include <QCoreApplication>
#include <QLocale>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace media {

namespace {
// Calls f from the event loop unless the owner of 'alive' has gone by then.
// Writes the record over its stand-in in the output. Some file systems (a FAT volume
// through FUSE) refuse reads through the handle the file was created with while another
// handle wrote it: then the file is opened afresh through its folder.
bool patchRecord(int folder, const QByteArray& name, int file, const QByteArray& standIn, const QByteArray& record)
{
    if (ReplaceInOggHeaders(file, standIn, record))
        return true;
    if (errno != EPERM && errno != EBADF && errno != EINVAL)
        return false;
    const int again = ::openat(folder, name.constData(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    if (again < 0)
        return false;
    const bool patched = ReplaceInOggHeaders(again, standIn, record);
    const int err = errno;
    ::close(again);
    errno = err;
    return patched;
}

void Later(const std::shared_ptr<int>& alive, std::function<void()> f)
{
    QTimer::singleShot(0, [weak = std::weak_ptr<int>(alive), f = std::move(f)] {
        if (!weak.expired())
            f();
    });
}


}  // namespace


MediaJob::MediaJob(QString source, QString final, QString temporary, QString logPrefix, DebugLog& log,
                   IMediaRuntime& runtime, MediaJobOptions options)
    : m_source(std::move(source)), m_final(std::move(final)), m_temporary(std::move(temporary)),
      m_prefix(std::move(logPrefix)), m_log(log), m_runtime(runtime),
      m_folder(FolderOf(m_temporary)), m_options(options)
{
    m_poll.setInterval(1000);
    m_tick.setInterval(250);
    QObject::connect(&m_poll, &QTimer::timeout, [this] { poll(); });
    QObject::connect(&m_tick, &QTimer::timeout, [this] { showProgress(); });
}

MediaJob::~MediaJob()
{
    if (m_recordCancelled)
        m_recordCancelled->store(true);  // the worker gives up the read at once
    if (!m_finished) {
        m_done = nullptr;
        if (m_streaming) {
            stop();
            if (!m_finished)
                complete(false);
        } else if (m_control) {
            m_control->Stop();  // ends a decode check
        }
    }
}

// Why writing the output failed when the error says nothing precise: an output that is no
// longer there went with the player (a detached mount); else what its folder shows.
TransferFailure MediaJob::writeProblem() const
{
    if (m_output.folderMoved())
        return TransferFailure::FolderMoved;
    if (m_root && !m_root->stillMounted())
        return TransferFailure::PlayerRemoved;
    struct stat st {};
    if (!m_output.path().isEmpty() && ::lstat(NativePath(m_output.path()).constData(), &st) != 0
        && errno == ENOENT)
        return TransferFailure::PlayerRemoved;
    return FailureInFolder(m_folder);
}

// The reason the graph gave for an abort.
TransferFailure MediaJob::abortFailure(HRESULT why) const
{
    switch (why) {
    case STG_E_MEDIUMFULL:
        return TransferFailure::PlayerFull;
    case STG_E_READFAULT:
        return TransferFailure::CouldNotRead;
    default:
        return writeProblem();
    }
}

MediaRunProgress MediaJob::progress() const
{
    MediaRunProgress p;
    if (!m_streaming)
        return p;
    p.running = true;
    p.bytes = m_output.size();
    if (const auto position = m_options.progressQueries ? mediaQuery<IMediaPosition>(m_graph) : nullptr) {
        double seconds = 0;
        if (position->get_Duration(seconds) == S_OK && seconds > 0)
            p.duration = seconds;
        if (position->get_CurrentPosition(seconds) == S_OK && seconds >= 0)
            p.position = seconds;
    }
    return p;
}

std::uint64_t MediaJob::bytesWritten() const
{
    return m_finished ? 0 : m_output.size();
}

void MediaJob::stop()
{
    if (m_finished)
        return;
    m_stopRequested = true;
    // The stream has ended and only the record is awaited: the job ends as stopped.
    if (m_awaitingRecord) {
        m_awaitingRecord = false;
        Later(m_alive, [this] {
            const DebugLogPrefix prefix(m_log, m_prefix);
            fail(TransferFailure::Stopped);
            end(false, false);
        });
        return;
    }
    // Streaming, the graph's notice then ends the job as a user abort; still in the decode
    // check, the check ends at once and the stream never starts.
    if (m_control)
        m_control->Stop();
}

// The row's figure and the status line, with the share done where it is known.
void MediaJob::showProgress()
{
    if (!m_streaming)
        return;
    m_lastProgress = progress();
    const std::optional<int> percent = ProgressPercent(m_lastProgress);
    m_statusLine = UiText[15] + IsolatedPath(FileNamePart(m_source)) + QStringLiteral("... ")
        + QCoreApplication::translate("MediaJob", "%1K done...").arg(QLocale().toString(qlonglong(m_lastProgress.bytes / 1024)))
        + (percent ? QStringLiteral(" %1%").arg(*percent) : QString());
    m_figure = ProgressFigure(m_lastProgress);
    if (m_onProgress)
        m_onProgress();
}

// Cuts the renderer off the rendered graph and puts the Vorbis encoder and the Ogg
// multiplexer writing to a new temporary file in its place. False when the chain cannot
// be built.
bool MediaJob::buildEncoderChain()
{
    m_log.write(QStringLiteral("Remove last filter from graph and replace with Ogg writer"));
    RemoveLastFilter(m_log, *m_graph, m_sourcePin);
    GetLastFilter(*m_graph, m_lastFilter);
    m_log.write(QStringLiteral("Now the last filter in graph is ") + GetFilterName(m_lastFilter));

    AddFilterByClsid(m_runtime, *m_graph, CLSID_VorbisEncoder, QStringLiteral("Vorbis Encode Filter"), m_encoder);
    if (!m_encoder)
        return fail(TransferFailure::NoEncoder);
    GetFirstPin(m_encoder, PINDIR_INPUT, m_encoderIn);
    m_graph->ConnectDirect(m_sourcePin, m_encoderIn);

    AddFilterByClsid(m_runtime, *m_graph, CLSID_OggMux, QStringLiteral("Ogg Mux Filter"), m_mux);
    if (!m_mux)
        return fail(TransferFailure::NoEncoder);

    m_settings = mediaQuery<IEncodeSettings>(m_encoder);
    if (m_settings) {
        m_log.write(QStringLiteral("Set Encode Settings"));
        m_settings->SetQuality(m_options.qualityPosition);
        m_settings->SetSourceRecord(m_record);
    }
    m_sink = mediaQuery<IFileSinkFilter>(m_mux);
    if (m_sink) {
        if (!m_root)
            m_root = PlayerRoot::open(m_folder);
        if (m_root && !m_root->stillMounted()) {
            m_log.write(QStringLiteral("The player is no longer mounted at ") + DisplayPath(m_folder));
            m_log.write(QStringLiteral("This file could not be converted"));
            return fail(TransferFailure::PlayerRemoved);
        }
        if (!m_root || !m_output.create(m_root, m_temporary)) {
            const int err = errno;
            m_log.write(QStringLiteral("Cannot create a temporary file in ") + DisplayPath(m_folder) + QStringLiteral(": ")
                        + QString::fromLocal8Bit(std::strerror(err)));
            m_log.write(QStringLiteral("This file could not be converted"));
            return fail(m_root ? WriteFailureIn(*m_root, err, WriteStep::Naming) : WriteFailureIn(m_folder, err));
        }
        // The sink opens its file by a path that leads through the folder held open.
        m_sink->SetFileName(PathFromNative(m_output.pathThroughFolder()));
        m_log.write(QStringLiteral("Converting to temporary file name ") + DisplayPath(m_output.path()));
    } else {
        m_log.write(QStringLiteral("Cannot write output file"));
    }

    m_log.write(QStringLiteral("Connect ") + GetFilterName(m_encoder) + QStringLiteral(" and ") + GetFilterName(m_mux));
    m_graphResult = ConnectFilters(*m_graph, m_encoder, m_mux);
    m_log.write(QStringLiteral("Connection HResult (0=OK): 0x") + HResultHex(m_graphResult));
    if (Failed(m_graphResult)) {
        m_log.write(QStringLiteral("This file could not be converted"));
        return false;
    }
    return true;
}

// The first steps, from the event loop: the graph, its renderer, and the decode check,
// whose verdict comes to rendered().
void MediaJob::begin()
{
    const DebugLogPrefix prefix(m_log, m_prefix);
    try {
        // A source something still writes to (a download, a recording) would be converted cut
        // short: what it is now is compared with what it is once the stream has ended.
        if (m_sourceWatch.watch(NativePath(m_source))) {
            // The output carries the record of the very bytes it is made from, worked out
            // beforehand on a worker. A source changed since (other bytes, or other bytes
            // than its plan was made for) is planned again by the job's owner.
            m_record = m_options.sourceRecords ? m_options.sourceRecords->known(NativePath(m_source), m_sourceWatch.size(), m_sourceWatch.modifiedNs()) : QString();
            const bool changed = m_plan.recordBeside
                ? m_sourceWatch.size() != m_plan.size || m_sourceWatch.modifiedNs() != m_plan.modifiedNs
                : m_record != m_plan.record;
            if (m_planAgain && changed) {
                m_log.write(QStringLiteral("Changed since it was planned: ") + DisplayPath(m_source));
                m_finished = true;
                m_done = nullptr;
                if (auto planAgain = std::move(m_planAgain))
                    planAgain();  // may destroy the job: nothing follows
                return;
            }
            // A large source's record is worked out beside the stream, not before it.
            if (m_plan.recordBeside && m_record.isNull())
                startRecord();
        }
        m_log.write(QStringLiteral("Open COM interface for DirectShow"));
        {
            std::shared_ptr<IGraphBuilder> created;
            m_graphResult = m_runtime.CreateGraph(created);
            m_graph = Failed(m_graphResult) ? nullptr : std::move(created);
        }
        m_log.write(QStringLiteral("Create Interface (DirectShow graph builder) returns HResult (0=OK): 0x")
                    + HResultHex(m_graphResult));
        if (!m_graph) {
            m_log.write(QStringLiteral("This file could not be converted"));
            return proceed(Step::Failed);
        }
        m_control = mediaQuery<IMediaControl>(m_graph);
        m_event = mediaQuery<IMediaEvent>(m_graph);
        if (m_control)
            m_control->Stop();
        AddFilterByClsid(m_runtime, *m_graph, CLSID_DSoundRender, QStringLiteral("Direct Sound Renderer"), m_renderer);

        m_log.write(QStringLiteral("Ask DirectShow to build graph for ") + DisplayPath(m_source));
        m_graph->RenderFileAsync(m_source, [this, alive = std::weak_ptr<int>(m_alive)](HRESULT result) {
            if (!alive.expired())
                rendered(result);
        });
    } catch (...) {
        return proceed(Step::Failed);
    }
    // Stopped before the check began: it ends at once, and the stream never starts.
    if (m_stopRequested && m_control)
        m_control->Stop();
}

// The decode check's verdict has come.
void MediaJob::rendered(HRESULT result)
{
    if (m_finished)
        return;
    const DebugLogPrefix prefix(m_log, m_prefix);
    m_graphResult = result;
    Step step = Step::Failed;
    try {
        step = afterRender();
    } catch (...) {
        step = Step::Failed;
    }
    proceed(step);
}

// The steps from the decode check's verdict to the stream's start.
MediaJob::Step MediaJob::afterRender()
{
    m_log.write(QStringLiteral("Graph HResult (0=OK): 0x") + HResultHex(m_graphResult));
    if (m_stopRequested) {
        // Stopped while the file was being checked, whatever the check found: the stream
        // never starts and no file is made.
        m_log.write(QStringLiteral("This file could not be converted"));
        fail(TransferFailure::Stopped);
        return Step::Failed;
    }
    if (Failed(m_graphResult)) {
        m_failure = RenderFailure(m_graphResult, m_source);
        return Step::Failed;
    }

    if (!buildEncoderChain())
        return Step::Failed;

    m_log.write(QStringLiteral("Run DirectShow graph..."));
    const HRESULT started = m_control ? m_control->Run() : E_NOINTERFACE;
    if (Failed(started)) {
        const HRESULT why = m_event ? m_event->AbortResult() : started;
        if (m_control)
            m_control->Stop();
        m_log.write(QStringLiteral("This file could not be converted"));
        m_failure = abortFailure(why);
        return Step::Failed;
    }

    if (!m_event)
        return Step::Failed;
    return Step::Streaming;
}

void MediaJob::proceed(Step step)
{
    if (m_finished)
        return;
    if (step != Step::Streaming)
        return end(false, false);
    m_streaming = true;
    m_sinceGrowth.start();
    m_lastSize = 0;
    if (const auto notified = mediaQuery<IMediaEventEx>(m_event))
        notified->SetNotify([this] { poll(); });
    m_poll.start();
    if (m_options.progressQueries)
        m_tick.start();
}

void MediaJob::start(Done done)
{
    m_done = std::move(done);
    Later(m_alive, [this] { begin(); });
}

// Asks the graph how the stream stands without waiting: once a second, and whenever the
// graph says it has news.
void MediaJob::poll()
{
    if (!m_streaming || m_finished)
        return;
    const DebugLogPrefix prefix(m_log, m_prefix);
    m_poll.start();  // the next poll a second after this one
    long code = 0;
    m_graphResult = m_event->WaitForCompletion(code);
    m_eventCode = code;
    const std::uint64_t size = m_output.size();
    m_log.write(QStringLiteral("  WaitForCompletion: ") + QString::number(m_eventCode) + QStringLiteral(", File Size is: ")
                + QString::number(size / 1024) + QStringLiteral(" KiB."));
    showProgress();
    if (m_finished)
        return;
    if (m_eventCode == EC_COMPLETE)
        return complete(true);
    if (m_eventCode == EC_USERABORT) {
        fail(TransferFailure::Stopped);
        return complete(false);
    }
    if (m_eventCode != 0) {
        fail(abortFailure(m_event->AbortResult()));
        return complete(false);
    }
    if (size != m_lastSize) {
        m_lastSize = size;
        m_sinceGrowth.restart();
    } else if (m_sinceGrowth.elapsed() >= m_options.stallWindow.count()) {
        fail(writeProblem());
        complete(false);
    }
}

// The stream has ended: closes the output, checks it and moves it to its final name.
void MediaJob::complete(bool completed)
{
    const DebugLogPrefix prefix(m_log, m_prefix);
    m_poll.stop();
    m_tick.stop();
    m_streaming = false;
    m_lastProgress = {};
    if (const auto notified = mediaQuery<IMediaEventEx>(m_event))
        notified->SetNotify(nullptr);
    // Stop closes the output; a failure there means the file is not whole.
    if (Failed(m_control->Stop()) && completed) {
        completed = false;
        m_failure = abortFailure(m_event->AbortResult());
    }
    if (!completed) {
        m_log.write(QStringLiteral("This file could not be converted"));
        return end(false, false);
    }
    const std::uint64_t size = m_output.size();
    m_log.write(QStringLiteral("Completed, File Size is: ") + QString::number(size / 1024) + QStringLiteral(" KiB."));
    if (size == 0) {
        m_log.write(QStringLiteral("This file could not be converted"));
        fail(writeProblem());
        return end(false, false);
    }
    if (m_sourceWatch.changed()) {
        m_log.write(DisplayPath(m_source) + QStringLiteral(" changed while it was converted"));
        fail(TransferFailure::SourceChangedWhileConverted);
        return end(false, false);
    }
    if (m_output.folderMoved()) {
        // Renamed by path, the file would land wherever the player's path leads now.
        m_log.write(QStringLiteral("The player's folder was moved while the file was written"));
        fail(TransferFailure::FolderMoved);
        return end(false, false);
    }
    if (!m_root || !m_root->stillMounted()) {
        m_log.write(QStringLiteral("The player is no longer mounted at ") + DisplayPath(m_folder));
        fail(TransferFailure::PlayerRemoved);
        return end(false, false);
    }
    // The record worked out beside the stream goes into the output before it takes its name.
    if (!m_recordStandIn.isEmpty() && !m_recordFound) {
        m_awaitingRecord = true;
        return;  // recordArrived() goes on
    }
    land();
}

// The source's record, worked out beside the stream on a worker of its own: it reads the
// file while the decoder does, so the hash costs the transcode next to nothing. Stopped
// with the job.
void MediaJob::startRecord()
{
    if (!m_options.sourceRecords)
        return;
    m_recordStandIn = QString::number(m_sourceWatch.size()) + QStringLiteral(":blake2b-256:") + QString(64, QLatin1Char('-'));
    m_record = m_recordStandIn;
    m_recordCancelled = std::make_shared<std::atomic<bool>>(false);
    auto found = std::make_shared<QString>();
    m_recordCall = std::make_unique<WorkerCall>(std::make_shared<SerialWorker>());
    m_recordCall->start(
        [found, records = m_options.sourceRecords, native = NativePath(m_source), cancelled = m_recordCancelled] {
            *found = records->record(native, cancelled.get());
        },
        [this, found] { recordArrived(*found); });
}

void MediaJob::recordArrived(const QString& record)
{
    m_recordFound = record;
    if (!m_awaitingRecord || m_finished)
        return;
    m_awaitingRecord = false;
    const DebugLogPrefix prefix(m_log, m_prefix);
    land();
}

// Flushes the output, gives it its name and flushes its folder, on a thread of its own;
// the output first gets the record worked out beside the stream.
void MediaJob::land()
{
    QByteArray standIn, record;
    if (!m_recordStandIn.isEmpty()) {
        // The record must be of the very bytes converted: one that could not be read whole,
        // or that no longer has the stand-in's length, is of another file.
        if (m_recordFound->isNull() || m_recordFound->size() != m_recordStandIn.size() || m_sourceWatch.changed()) {
            m_log.write(DisplayPath(m_source) + QStringLiteral(" changed while it was converted"));
            fail(TransferFailure::SourceChangedWhileConverted);
            return end(false, false);
        }
        standIn = QByteArray(SourceRecordTag) + '=' + m_recordStandIn.toLatin1();
        record = QByteArray(SourceRecordTag) + '=' + m_recordFound->toLatin1();
        m_record = *m_recordFound;
    }
    // "OK" must mean the file survives an unplug: its data is flushed before it takes its
    // name, and the folder after. The flushes wait for the device, which on a slow stick
    // takes a while: they run on a thread of their own, and the job goes on once they
    // have ended.
    auto landing = std::make_shared<Landing>();
    m_landing = std::make_unique<WorkerCall>(std::make_shared<SerialWorker>());
    m_landing->start(
        [landing, root = m_root, file = m_output.fd(), name = m_output.name(),
         final = m_root->nameOf(NativePath(m_final)), standIn, record] {
            const auto failed = [&](Landing::Step step) {
                landing->failed = step;
                landing->error = errno;
            };
            if (!standIn.isEmpty() && !patchRecord(root->fd(), name, file, standIn, record))
                failed(Landing::Step::Record);
            else if (::fsync(file) != 0)
                failed(Landing::Step::FlushData);
            else if (!root->stillMounted())  // named only on the player it was written to
                failed(Landing::Step::Unmounted);
            else if (!MoveFileNoReplaceAt(root->fd(), name, final))
                failed(Landing::Step::Rename);
            else if (::fsync(root->fd()) != 0 && errno != EINVAL)
                failed(Landing::Step::FlushFolder);
        },
        [this, landing] { landed(*landing); });
}

// The output's flushes and its rename have ended: told in the order they were made.
void MediaJob::landed(const Landing& landing)
{
    const DebugLogPrefix prefix(m_log, m_prefix);
    const int err = landing.error;
    if (landing.failed == Landing::Step::Record) {
        m_log.write(QStringLiteral("Cannot write the source's record into ") + DisplayPath(m_output.path()) + QStringLiteral(": ")
                 + QString::fromLocal8Bit(std::strerror(err)));
        fail(err == EIO ? writeProblem() : WriteFailureIn(*m_root, err));
        return end(false, false);
    }
    if (landing.failed == Landing::Step::FlushData) {
        m_log.write(QStringLiteral("Cannot flush ") + DisplayPath(m_output.path()) + QStringLiteral(": ")
                    + QString::fromLocal8Bit(std::strerror(err)));
        fail(err == EIO ? writeProblem() : WriteFailureIn(*m_root, err));
        return end(false, false);
    }
    if (landing.failed == Landing::Step::Unmounted) {
        m_log.write(QStringLiteral("The player is no longer mounted at ") + DisplayPath(m_folder));
        fail(TransferFailure::PlayerRemoved);
        return end(false, false);
    }
    m_log.write(QStringLiteral("Rename to new file name ") + DisplayPath(m_final));
    if (landing.failed == Landing::Step::Rename) {
        m_log.write(QStringLiteral("Cannot rename to ") + DisplayPath(m_final) + QStringLiteral(": ")
                    + QString::fromLocal8Bit(std::strerror(err)));
        fail(RenameFailureIn(*m_root, err));
        return end(false, true);
    }
    m_output.handedOver();
    if (landing.failed == Landing::Step::FlushFolder) {
        m_log.write(QStringLiteral("Cannot flush the folder of ") + DisplayPath(m_final) + QStringLiteral(": ")
                    + QString::fromLocal8Bit(std::strerror(err)));
        fail(WriteFailureIn(*m_root, err));
        return end(false, true);
    }
    m_failure = TransferFailure::None;
    end(true, true);
}

// Clears the graph, removes what the job left and tells the outcome. normalEnd writes
// "Done.".
void MediaJob::end(bool ok, bool normalEnd)
{
    const DebugLogPrefix prefix(m_log, m_prefix);
    m_finished = true;
    if (m_recordCancelled)
        m_recordCancelled->store(true);
    m_log.write(QStringLiteral("Clear DirectShow graph..."));
    try {
        if (m_graph)
            ClearGraph(*m_graph);
    } catch (...) {
        // The references below are dropped all the same.
    }
    m_control.reset();
    m_graph.reset();
    m_log.write(QStringLiteral("Release COM interface objects"));
    if (normalEnd) {
        m_log.write(QStringLiteral("Done."));
        m_figure.clear();
    }
    // The graph has let go of the output: what is left of it goes now.
    m_output.remove();
    TransferFailure failure = ok ? TransferFailure::None : m_failure;
    if (!ok && failure == TransferFailure::None)
        failure = TransferFailure::Other;
    if (Done done = std::move(m_done))
        done(ok, failure);  // may destroy the job: nothing follows
}

}  // namespace media
