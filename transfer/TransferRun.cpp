#include "transfer/TransferRun.h"

#include "core/BusyScope.h"
#include "core/DebugLog.h"
#include "core/MessageBox.h"
#include "core/SharedState.h"
#include "media/DecodableTypes.h"
#include "media/DurationProbe.h"
#include "media/MediaJob.h"
#include "platform/DriveTable.h"
#include "platform/NativePath.h"
#include "player/FileHelpers.h"
#include "player/UiText.h"
#include "transfer/CopyJob.h"
#include "transfer/FolderIntake.h"
#include "transfer/FolderScan.h"
#include "transfer/PlayerFileName.h"
#include "transfer/TransferJobs.h"
#include "view/DeviceListing.h"
#include "view/FileList.h"
#include "view/PlayerView.h"

#include <QEventLoop>
#include <QMap>
#include <QThread>

#include <algorithm>
#include <optional>
#include <sched.h>
#include <sys/stat.h>

namespace {

enum class EntryState { Waiting, Running, Done };

QString kibText(std::uint64_t bytes) { return QString::number(bytes / 1024) + QStringLiteral("K"); }

bool driveInMask(quint32 mask, char letter)
{
    const int bit = letter - 'A';
    return letter != 'Z' && bit >= 0 && bit < 32 && (mask & (1u << bit));
}

bool driveAttached(char letter) { return driveInMask(Drives().logicalDrives(), letter); }

}  // namespace

struct TransferRun::Entry {
    EntryState state = EntryState::Waiting;
    TransferFailure failure = TransferFailure::None;
    bool started = true;                    // false: the player was gone before it could start
    char letter = 'Z';                      // the player it writes to
    bool driveLost = false;                 // ended because that drive went away
    QByteArray copyTarget;                  // a copy's destination
    std::unique_ptr<media::MediaJob> job;   // a transcode under way
    std::unique_ptr<CopyJob> copy;          // a copy under way

    bool stopped() const { return failure == TransferFailure::Stopped; }
    bool failed() const { return failure != TransferFailure::None || !started; }
    QString reason() const
    {
        return TransferFailureText(started ? failure : TransferFailure::PlayerRemoved);
    }
};

int TransferJobLimit()
{
    bool ok = false;
    const int asked = qEnvironmentVariableIntValue("TUNEWELL_JOBS", &ok);
    if (ok && asked >= 1)
        return std::min(asked, 8);
    // The cores this process may run on.
    cpu_set_t set;
    CPU_ZERO(&set);
    const int cores = ::sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : QThread::idealThreadCount();
    return std::clamp(cores, 1, 8);
}

TransferRun::TransferRun(PlayerView& view, QObject* parent)
    : QObject(parent), m_view(view), m_jobs(std::make_unique<MediaJobFactory>()),
      m_timeLeft([this](const QString& path) { return queuedDuration(path); })
{
    m_tick.setInterval(250);
    connect(&m_tick, &QTimer::timeout, this, [this] { tick(); });
}

TransferRun::~TransferRun()
{
    m_scans.clear();
    // Anything still under way (the application is quitting) ends here and leaves nothing.
    for (Entry& e : m_entries) {
        e.job.reset();
        e.copy.reset();
    }
}

void TransferRun::setJobFactory(std::unique_ptr<TransferJobFactory> jobs)
{
    if (jobs)
        m_jobs = std::move(jobs);
}

TransferRun::Hold::Hold(TransferRun& run) : m_run(&run) { ++run.m_holds; }

TransferRun::Hold::~Hold()
{
    if (!m_run || --m_run->m_holds > 0)
        return;
    // From the event loop: the holder's own handler finishes first.
    QTimer::singleShot(0, m_run.data(), [run = m_run] {
        if (run)
            run->startWaitingEntries();
    });
}

TransferRun::Entry& TransferRun::entryAt(int index)
{
    if (index >= int(m_entries.size()))
        m_entries.resize(std::size_t(index) + 1);
    return m_entries[std::size_t(index)];
}

bool TransferRun::anythingRunning() const
{
    return std::any_of(m_entries.begin(), m_entries.end(),
                       [](const Entry& e) { return e.state == EntryState::Running; });
}

QString TransferRun::logPrefix(int index) const
{
    return m_jobLimit > 1 ? QStringLiteral("[%1] ").arg(index + 1) : QString();
}

void TransferRun::startWaitingEntries()
{
    if (m_busy || m_holds > 0 || m_queue.isEmpty())
        return;
    ProcessTransferQueue();
}

std::optional<double> TransferRun::queuedDuration(const QString& path)
{
    if (!m_probe)
        m_probe = new DurationProbe(this);
    m_probe->request(path);
    return m_probe->duration(path);
}

void TransferRun::Enqueue(const QStringList& paths) { m_queue.append(paths); }

void TransferRun::WMDropFiles(const QStringList& paths)
{
    if (PlayerDrive == 'Z') {
        if (!paths.isEmpty())
            DebugLog(QStringLiteral("No player attached: ") + QString::number(paths.size())
                     + QStringLiteral(" dropped file(s) not taken"));
        return;
    }
    // An empty path names nothing, and one with a NUL would be cut short on its way to the
    // file system: neither is taken.
    QStringList usable;
    for (const QString& path : paths) {
        if (path.isEmpty() || path.contains(QChar(u'\0')))
            DebugLog(QStringLiteral("Not taken, not a usable path: \"") + DisplayPath(path) + QStringLiteral("\""));
        else
            usable.append(path);
    }
    if (usable.isEmpty())
        return;
    // Folders are walked on a worker thread; plain files go in at once unless a walk is
    // still under way, which they must not overtake.
    const bool folders = std::any_of(usable.begin(), usable.end(), [](const QString& path) {
        struct stat st {};
        return ::stat(NativePath(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
    });
    if (!folders && m_scans.empty()) {
        take(ExpandDroppedFolders(usable, DecodableAudioExtensions()));
        return;
    }
    m_scans.push_back(std::make_unique<FolderScan>(
        usable, DecodableAudioExtensions(), [this](const FolderIntake& found) { take(found); },
        [this] { scanEnded(); }));
    if (!m_scans.front()->started())
        m_scans.front()->start();
}

// A walk has ended: the next waiting drop is walked, and a pass that waited for the walk
// may end.
void TransferRun::scanEnded()
{
    // Let go from the event loop: this is called by the scan itself.
    std::unique_ptr<FolderScan> ended = std::move(m_scans.front());
    m_scans.pop_front();
    QTimer::singleShot(0, this, [ended = std::shared_ptr<FolderScan>(std::move(ended))] {});
    if (!m_scans.empty())
        m_scans.front()->start();
    if (m_busy)
        pump();
}

// What a drop or a walk found: skipped files are told once per folder, the files join the
// running pass or start one.
void TransferRun::take(const FolderIntake& intake)
{
    QMap<QString, int> skippedIn;
    QStringList folderOrder;
    for (const QString& skipped : intake.skipped) {
        const QString folder = skipped.left(std::max<qsizetype>(skipped.lastIndexOf(QLatin1Char('/')), 1));
        if (!skippedIn.contains(folder))
            folderOrder.append(folder);
        ++skippedIn[folder];
    }
    m_skipped += intake.skipped.size();
    for (const QString& folder : folderOrder)
        DebugLog(QStringLiteral("Skipped, not music: %1 file(s) in ").arg(skippedIn.value(folder)) + DisplayPath(folder));
    for (const FolderIntake::LeftOut& left : intake.leftOut)
        DebugLog(QStringLiteral("Left out: ") + DisplayPath(left.path) + QStringLiteral(" (") + left.reason
                 + QStringLiteral(")"));
    // Files that come after a Stop were not meant by it: they wait for the stopped pass to
    // end and then make a pass of their own.
    (m_busy && m_stopRequested ? m_afterStop : m_queue).append(intake.files);
    for (const QString& folder : intake.emptyFolders) {
        const QString text = QStringLiteral("There is no music in the folder ") + IsolatedPath(folder) + QStringLiteral(".");
        if (m_busy)
            m_notices.append(text);
        else
            ShowMessage(text);
    }
    if (intake.files.isEmpty())
        return;
    if (m_busy) {
        pump();  // the running pass takes them in turn (or ends, stopped)
        return;
    }
    if (m_holds == 0)
        ProcessTransferQueue();
    // Otherwise they start once the hold ends.
}

void TransferRun::ShowQueueProgress()
{
    if (!m_busy)
        return;
    TFileList* list = m_view.fileList();
    list->setViewStyle(TFileList::vsReport);
    const QStringList queue = m_queue;  // a copy: painting may pump events
    for (int i = 0; i < queue.size(); ++i) {
        const int row = i < list->rowCount() ? i : list->addRow();
        list->setCaption(row, DisplayPath(queue.at(i)));
        list->setToolTip(row, DisplayPath(queue.at(i)));
        const Entry* e = i < int(m_entries.size()) ? &m_entries[std::size_t(i)] : nullptr;
        if (!e || e->state == EntryState::Waiting) {
            list->setSubItem(row, 0, QStringLiteral("?"));
            list->setSubItem(row, 1, QStringLiteral("Queued..."));
        } else if (e->state == EntryState::Running) {
            // A copy shows how much is copied, a transcode its own figure ("2830K 45%").
            QString figure;
            if (e->copy)
                figure = e->copy->bytesCopied() == 0 ? QStringLiteral("copying")
                                                     : QStringLiteral("copying ") + kibText(e->copy->bytesCopied());
            else if (e->job)
                figure = e->job->figure();
            list->setSubItem(row, 0, figure);
            list->setSubItem(row, 1, QStringLiteral("Transcoding..."));
        } else if (e->stopped()) {
            list->setSubItem(row, 0, QStringLiteral("Stopped"));
            list->setSubItem(row, 1, QStringLiteral("Stopped"));
        } else if (e->failed()) {
            list->setSubItem(row, 0, QStringLiteral("Failed"));
            list->setSubItem(row, 1, e->reason());
        } else {
            list->setSubItem(row, 0, QStringLiteral("OK"));
            list->setSubItem(row, 1, QStringLiteral("OK"));
        }
    }
    list->update();
}

TransferFailure TransferRun::QueueEntryFailure(int index) const
{
    if (index < 0 || index >= int(m_entries.size()) || m_entries[std::size_t(index)].state != EntryState::Done)
        return TransferFailure::None;
    const Entry& e = m_entries[std::size_t(index)];
    return e.started || e.stopped() ? e.failure : TransferFailure::PlayerRemoved;
}

// Brings the rows and the time left up to date with the entries under way.
void TransferRun::refreshProgress()
{
    if (!m_busy)
        return;
    for (std::size_t i = 0; i < m_entries.size(); ++i)
        if (const Entry& e = m_entries[i]; e.state == EntryState::Running && e.job)
            m_timeLeft.progress(int(i), e.job->lastProgress());  // no second query of the stream
    StatusLine2 = RunStatusText(m_timeLeft, m_queue, m_index, m_next, UiText[16]);
    ShowQueueProgress();
}

// Entry 'index' has ended: its outcome is kept and logged, and the next entries start.
void TransferRun::finishEntry(int index, TransferFailure failure, bool started)
{
    Entry& e = entryAt(index);
    if (e.state == EntryState::Done)
        return;
    // Whatever the write said, a drive that went is why. A failure of its own that ends
    // after a Stop keeps its reason: only the entries the Stop ended read "Stopped".
    if (failure != TransferFailure::None && started
        && (e.driveLost || (failure != TransferFailure::Stopped && !driveAttached(e.letter))))
        failure = TransferFailure::PlayerRemoved;
    if (failure == TransferFailure::None && !e.copyTarget.isEmpty())
        m_copiedThisRun.insert(e.copyTarget);
    e.state = EntryState::Done;
    e.failure = failure;
    e.started = started;
    if (e.job)
        m_endedJobs.push_back(std::move(e.job));
    if (e.copy)
        m_endedCopies.push_back(std::move(e.copy));
    m_timeLeft.endEntry(index);
    const QString source = m_queue.value(index);
    {
        const DebugLogPrefix prefix(logPrefix(index));
        if (e.stopped())
            DebugLog(QStringLiteral("Stopped: ") + DisplayPath(source));
        else if (e.failed())
            DebugLog(QStringLiteral("Failed: ") + DisplayPath(source) + QStringLiteral(": ") + e.reason());
    }
    // What ended is let go from the event loop, after the call that ended it.
    QTimer::singleShot(0, this, [this] {
        m_endedJobs.clear();
        m_endedCopies.clear();
    });
    ShowQueueProgress();
    pump();
}

// Starts entry 'index': a copy on its worker thread, or a transcode as a media job.
void TransferRun::startEntry(int index)
{
    const QString source = m_queue.value(index);
    Entry& e = entryAt(index);
    e.state = EntryState::Running;
    m_index = index;
    const char letter = PlayerDrive;
    e.letter = letter;
    ShowQueueProgress();
    const QString root = DriveRoot(letter);
    if (letter == 'Z' || root.isEmpty())
        return finishEntry(index, TransferFailure::PlayerRemoved, false);  // nothing is written anywhere else
    const QString temporary = root + QStringLiteral("new_song.ogg");
    const bool copy = IsCopiedUnchanged(source);
    // A copy keeps its name; a transcode gets the Ogg name.
    const QString destination = copy ? root + PlayerSafeName(FileNamePart(source)) : TranscodeName(root, source);
    m_timeLeft.startEntry(index, !copy);

    StatusLine1 = UiText[15] + IsolatedPath(FileNamePart(source));
    StatusLine2 = RunStatusText(m_timeLeft, m_queue, index, m_next, UiText[16]);
    m_view.paintNow();
    const DebugLogPrefix prefix(logPrefix(index));
    DebugLog(DisplayPath(source) + QStringLiteral(" -> ") + DisplayPath(destination));

    if (copy) {
        e.copyTarget = NativePath(destination);
        if (m_copiedThisRun.contains(e.copyTarget))
            return finishEntry(index, TransferFailure::AlreadyOnPlayer, true);
        e.copy = m_jobs->copy(NativePath(source), e.copyTarget);
        if (m_stopRequested)
            e.copy->cancel();
        ShowQueueProgress();
        m_view.paintNow();
        e.copy->start([this, index](TransferFailure failure) { finishEntry(index, failure, true); });
        return;
    }
    e.job = m_jobs->transcode(source, destination, temporary, logPrefix(index));
    // A box would hold up every other entry until someone answers it: in a run of several
    // files a file no decoder takes is told in its row and in the summary instead.
    e.job->setDecoderBox(m_queue.size() == 1);
    e.job->setProgressListener([this] {
        refreshProgress();
        m_view.paintNow();
    });
    e.job->start([this, index](bool ok, TransferFailure failure) {
        finishEntry(index, ok ? TransferFailure::None : failure, true);
    });
}

// Starts what may start: entries in queue order, up to the limit of transcodes at once
// and one copy at a time; with a limit of one, one entry of any kind at a time. Ends the
// pass's loop once nothing runs or waits.
void TransferRun::pump()
{
    if (m_pumping)
        return;
    m_pumping = true;
    while (m_next < m_queue.size()) {
        const int index = m_next;
        if (m_stopRequested) {
            ++m_next;
            entryAt(index).state = EntryState::Running;
            finishEntry(index, TransferFailure::Stopped, false);
            continue;
        }
        int transcodes = 0, copies = 0;
        for (std::size_t i = 0; i < m_entries.size(); ++i)
            if (m_entries[i].state == EntryState::Running)
                (IsCopiedUnchanged(m_queue.value(int(i))) ? copies : transcodes) += 1;
        const bool copy = IsCopiedUnchanged(m_queue.at(index));
        if (m_jobLimit == 1 ? transcodes + copies > 0 : copy ? copies > 0 : transcodes >= m_jobLimit)
            break;
        ++m_next;
        try {
            startEntry(index);
        } catch (...) {
            // An entry that failed in an unexpected way counts as failed; the run goes on.
            finishEntry(index, TransferFailure::Other, true);
        }
    }
    m_pumping = false;
    if (!anythingRunning() && m_next >= m_queue.size() && m_scans.empty() && m_loop)
        m_loop->quit();
}

// Four times a second while the pass runs: the copies' rows, the time left, and whether
// the drive each entry writes to is still there (if not, the entry ends at once).
void TransferRun::tick()
{
    // An entry writes to the drive it started on, also when another drive has been picked
    // since; only that drive going away ends it.
    const quint32 mask = Drives().logicalDrives();
    for (Entry& e : m_entries) {
        if (e.state != EntryState::Running || driveInMask(mask, e.letter))
            continue;
        e.driveLost = true;
        if (e.copy)
            e.copy->cancel();
        if (e.job)
            e.job->stop();
    }
    refreshProgress();
}

void TransferRun::StopTransfer()
{
    if (!m_busy || m_stopRequested)
        return;
    m_stopRequested = true;
    const DebugLogPrefix runWide{QString()};  // not one entry's line, whoever called
    DebugLog(QStringLiteral("Stop requested"));
    // What the walks under way have not found yet is not taken.
    for (const auto& scan : m_scans)
        scan->cancel();
    // A job still in its decode check never starts its stream.
    for (Entry& e : m_entries) {
        if (e.copy)
            e.copy->cancel();
        if (e.job)
            e.job->stop();
    }
}

void TransferRun::ProcessTransferQueue()
{
    if (m_busy)
        return;
    QStringList failedLines;
    {
        const BusyScope busy;
        m_busy = true;
        m_entries.clear();
        m_copiedThisRun.clear();
        m_stopRequested = false;
        m_jobLimit = TransferJobLimit();
        m_next = 0;
        m_index = 0;
        m_timeLeft.startRun();
        QEventLoop loop;
        m_loop = &loop;
        // However the pass ends, even by an exception, it leaves the run idle.
        struct Unwind {
            TransferRun* run;
            ~Unwind()
            {
                run->m_tick.stop();
                run->m_loop = nullptr;
                // Anything still under way (the application is quitting) ends here and
                // leaves nothing; the outcomes stay for QueueEntryFailure.
                for (Entry& e : run->m_entries) {
                    e.job.reset();
                    e.copy.reset();
                }
                run->m_endedJobs.clear();
                run->m_endedCopies.clear();
                run->m_queue.clear();
                run->m_busy = false;
                run->m_stopRequested = false;
            }
        } unwind{this};
        TFileList* list = m_view.fileList();
        list->clearRows();
        list->setColumnCaption(0, QStringLiteral("Queue"));
        // Drops during the pass join it: the queue's length is read afresh whenever an
        // entry may start. Each entry works on its own copy of its path.
        pump();
        if (anythingRunning() || m_next < m_queue.size() || !m_scans.empty()) {
            m_tick.start();
            loop.exec();
        }
        m_tick.stop();
        for (int i = 0; i < int(m_entries.size()) && i < m_queue.size(); ++i) {
            const Entry& e = m_entries[std::size_t(i)];
            if (e.failed() && !e.stopped())
                failedLines.append(IsolatedPath(FileNamePart(m_queue.at(i))) + QStringLiteral(": ") + e.reason());
        }
        ShowQueueProgress();
    }
    m_queue.append(std::exchange(m_afterStop, {}));
    // Lists the player again; this also puts back the idle status lines and repaints.
    RefreshDeviceView(m_view, DriveRoot(PlayerDrive));
    emit finished();
    for (const QString& notice : std::exchange(m_notices, {}))
        ShowMessage(notice);
    // The folders' skipped files, counted for the whole pass.
    QString skippedLine;
    if (const qsizetype skipped = std::exchange(m_skipped, 0); skipped > 0) {
        skippedLine = QStringLiteral("%1 file(s) in the folders were not music and were skipped.").arg(skipped);
        DebugLog(skippedLine);
    }
    // The rows are gone now, so what did not reach the player is told once, in full.
    if (!failedLines.isEmpty()) {
        ShowMessage(QString::number(failedLines.size()) + QStringLiteral(" of the files did not reach the player:\n")
                    + failedLines.join(QLatin1Char('\n')) + (skippedLine.isEmpty() ? QString() : QLatin1Char('\n') + skippedLine));
    }
    // Entries that arrived while the last box was open start a pass of their own.
    if (!m_queue.isEmpty())
        QTimer::singleShot(0, this, [this] { startWaitingEntries(); });
}
