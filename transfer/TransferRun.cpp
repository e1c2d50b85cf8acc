#include "transfer/TransferRun.h"
#include "transfer/TransferEntry.h"

#include "core/CountedText.h"
#include "core/DebugLog.h"
#include "media/DecodableTypes.h"
#include "media/DurationProbe.h"
#include "media/MediaJob.h"
#include "media/MediaRun.h"
#include "platform/FileOps.h"
#include "platform/DriveTable.h"
#include "platform/NativePath.h"
#include "platform/WriterCheck.h"
#include "player/FileHelpers.h"
#include "player/PlayerSession.h"
#include "player/UiText.h"
#include "transfer/CopyJob.h"
#include "transfer/FolderIntake.h"
#include "transfer/FolderScan.h"
#include "transfer/PlayerFileName.h"
#include "transfer/PlayerSongs.h"
#include "transfer/PlaylistReader.h"
#include "transfer/TransferJobs.h"

#include <QCoreApplication>
#include <QLocale>
#include <QMap>
#include <QThread>

#include <algorithm>
#include <tuple>
#include <optional>
#include <sched.h>
#include <sys/stat.h>

namespace {

// Digits grouped as the language shown writes them ("12,345K", "12 345K").
QString kibText(std::uint64_t bytes)
{
    return QCoreApplication::translate("TransferRun", "%1K").arg(QLocale().toString(qulonglong(bytes / 1024)));
}

bool driveAttached(DriveTable& drives, char letter) { return DriveInMask(drives.logicalDrives(), letter); }

// The run's summary, in the language shown or ('forLog') in English. The first part
// names the files; the rest only counts them.
QString summaryText(qsizetype written, qsizetype skipped, qsizetype failed, qsizetype stopped, bool forLog)
{
    const auto counted = [forLog](const char* text, qsizetype n) {
        return forLog ? EnglishCountedText(text, n) : CountedText("TransferRun", text, n);
    };
    QStringList parts;
    const auto add = [&](qsizetype n, const char* first, const char* later) {
        if (n > 0)
            parts << counted(parts.isEmpty() ? first : later, n);
    };
    const char* const onPlayer = QT_TRANSLATE_N_NOOP("TransferRun", "%n file(s) on the player");
    add(written, onPlayer, onPlayer);
    add(skipped, QT_TRANSLATE_N_NOOP("TransferRun", "%n file(s) already there"),
        QT_TRANSLATE_N_NOOP("TransferRun", "%n already there"));
    add(failed, QT_TRANSLATE_N_NOOP("TransferRun", "%n file(s) failed"), QT_TRANSLATE_N_NOOP("TransferRun", "%n failed"));
    add(stopped, QT_TRANSLATE_N_NOOP("TransferRun", "%n file(s) stopped"), QT_TRANSLATE_N_NOOP("TransferRun", "%n stopped"));
    if (parts.isEmpty()) {
        const char* const nothing = QT_TRANSLATE_NOOP("TransferRun", "Nothing was transferred");
        return forLog ? QString::fromUtf8(nothing) : QCoreApplication::translate("TransferRun", nothing);
    }
    return parts.join(QStringLiteral(", "));
}

}  // namespace

QString RunSummaryText(qsizetype written, qsizetype skipped, qsizetype failed, qsizetype stopped)
{
    return summaryText(written, skipped, failed, stopped, false);
}

QString RunSummaryLogText(qsizetype written, qsizetype skipped, qsizetype failed, qsizetype stopped)
{
    return summaryText(written, skipped, failed, stopped, true);
}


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

TransferRun::TransferRun(PlayerSession& session, DebugLog& log, QObject* parent)
    : QObject(parent), m_session(session), m_log(log), m_jobs(std::make_unique<MediaJobFactory>(log)),
      m_timeLeft([this](const QString& path) { return queuedDuration(path); })
{
    m_jobs->setSourceRecords(m_records);
    m_tick.setInterval(250);
    connect(&m_tick, &QTimer::timeout, this, [this] { tick(); });
    m_writerRecheck.setSingleShot(true);
    m_writerRecheck.setInterval(500);
    connect(&m_writerRecheck, &QTimer::timeout, this, [this] { schedule(); });
}

TransferRun::~TransferRun()
{
    m_scans.clear();
    if (m_indexing.joinable())
        m_indexing.join();
    m_flushing.reset();  // before the copies whose files it names
    // Anything still under way (the application is quitting) ends here and leaves nothing.
    for (Entry& e : m_entries) {
        e.job.reset();
        e.copy.reset();
    }
}

void TransferRun::setJobFactory(std::unique_ptr<TransferJobFactory> jobs)
{
    if (!jobs)
        return;
    m_jobs = std::move(jobs);
    m_jobs->setSourceRecords(m_records);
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

bool TransferRun::anythingRunning() const { return !m_running.empty(); }

// Copies that have not ended: on the worker, or written and waiting for their group's
// flush and names.
bool TransferRun::copiesUnderWay() const { return !m_copyLine.empty() || !m_unflushed.empty() || m_flushing; }

// Entry 'index' is under way from now on (it stays so while its copy waits to be flushed).
TransferRun::Entry& TransferRun::markRunning(int index)
{
    Entry& e = entryAt(index);
    e.state = EntryState::Running;
    m_running.insert(index);
    return e;
}

QString TransferRun::logPrefix(int index) const
{
    return m_jobLimit > 1 ? QStringLiteral("[%1] ").arg(index + 1) : QString();
}

void TransferRun::startWaitingEntries()
{
    if (QueueBusy() || m_holds > 0 || m_queue.isEmpty())
        return;
    // Files that waited for a player that has gone meanwhile (a safe removal) are not taken.
    if (m_session.letter() == PlayerSession::None) {
        TellNotTaken(std::exchange(m_queue, {}));
        m_playlists.clear();  // their songs were not taken either
        return;
    }
    ProcessTransferQueue();
}

DurationProbe& TransferRun::probe()
{
    if (!m_probe) {
        m_probe = new DurationProbe(m_records, this);
        // An entry waiting for what its source holds may now be decided.
        connect(m_probe, &DurationProbe::durationKnown, this, [this] {
            if (QueueBusy())
                schedule();
        });
    }
    return *m_probe;
}

std::optional<double> TransferRun::queuedDuration(const QString& path)
{
    probe().request(path);
    return probe().duration(path);
}

bool TransferRun::copiedAsItIs(const QString& source)
{
    const auto known = m_asItIs.constFind(source);
    if (known != m_asItIs.constEnd())
        return *known;
    return *m_asItIs.insert(source, IsCopiedAsItIs(source));
}

void TransferRun::TellNotTaken(const QStringList& paths)
{
    if (paths.isEmpty())
        return;
    m_log.write(QStringLiteral("No player attached: ") + QString::number(paths.size())
                + QStringLiteral(" dropped file(s) not taken"));
    emit notTaken(CountedText("TransferRun", QT_TRANSLATE_N_NOOP("TransferRun", "No player is attached: %n file(s) not taken."),
                              paths.size()));
}

void TransferRun::SetStatusNote(const QString& note)
{
    if (m_statusNote == note)
        return;
    m_statusNote = note;
    if (QueueBusy())
        tellStatus();
}

// The pass's own lines, or with a note set, the note on top and the pass's top line below.
void TransferRun::tellStatus()
{
    if (m_statusNote.isEmpty())
        emit statusLines(m_lines[0], m_lines[1]);
    else
        emit statusLines(m_statusNote, m_lines[0]);
}

void TransferRun::setLines(const QString& first, const QString& second)
{
    if (m_lines[0] == first && m_lines[1] == second && !m_lines[0].isNull())
        return;
    m_lines[0] = first;
    m_lines[1] = second;
    tellStatus();
}

void TransferRun::Enqueue(const QStringList& paths) { append(paths); }

void TransferRun::WMDropFiles(const QStringList& paths)
{
    if (m_session.letter() == PlayerSession::None) {
        TellNotTaken(paths);
        return;
    }
    // An empty path names nothing, and one with a NUL would be cut short on its way to the
    // file system: neither is taken.
    QStringList usable;
    for (const QString& path : paths) {
        if (path.isEmpty() || path.contains(QChar(u'\0')))
            m_log.write(QStringLiteral("Not taken, not a usable path: \"") + DisplayPath(path) + QStringLiteral("\""));
        else
            usable.append(path);
    }
    if (usable.isEmpty())
        return;
    // Folders are walked on a worker thread; plain files go in at once unless a walk is
    // still under way, which they must not overtake.
    const bool folders = std::any_of(usable.begin(), usable.end(), [](const QString& path) {
        struct stat st {};
        // A playlist is read there too: it may name many files, on a slow disk.
        return IsPlaylistName(path) || (::stat(NativePath(path).constData(), &st) == 0 && S_ISDIR(st.st_mode));
    });
    if (!folders && m_scans.empty()) {
        FolderIntake plain;  // no folder among them: the paths are the files
        plain.files = usable;
        plain.filesFound = usable.size();
        take(plain);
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
    if (QueueBusy())
        schedule();
    else
        forgetUnclaimedCounts();
}

// Files skipped by drops that started no pass and left nothing waiting are not counted
// for a later one: their log lines told them.
void TransferRun::forgetUnclaimedCounts()
{
    if (!QueueBusy() && m_queue.isEmpty() && m_scans.empty())
        m_skippedWaiting = 0;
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
    // The count belongs to the pass the files join; a drop that starts none tells its own.
    (QueueBusy() ? m_skipped : m_skippedWaiting) += intake.skipped.size();
    for (const QString& folder : folderOrder)
        m_log.write(QStringLiteral("Skipped, not music: %1 file(s) in ").arg(skippedIn.value(folder)) + DisplayPath(folder));
    for (const FolderIntake::LeftOut& left : intake.leftOut)
        m_log.write(QStringLiteral("Left out: ") + DisplayPath(left.path) + QStringLiteral(" (") + left.reason
                    + QStringLiteral(")"));
    // Files that come after a Stop were not meant by it: they wait for the stopped pass to
    // end and then make a pass of their own.
    // So do files that come while the pass is held (a safe removal waits for it to end):
    // they never keep it going.
    const bool wait = QueueBusy() && (m_stopRequested || m_holds > 0);
    if (wait && m_holds > 0 && !intake.files.isEmpty())
        m_log.write(QStringLiteral("Held until the transfer has ended: %1 file(s)").arg(intake.files.size()));
    if (wait)
        m_afterStop.append(intake.files);
    else
        append(intake.files);
    takePlaylists(intake, wait);
    // What the sources hold is read ahead, so an entry's turn seldom waits for it.
    for (const QString& file : intake.files)
        if (!copiedAsItIs(file) && !IsSpecialFile(NativePath(file)))
            probe().request(file);
    for (const QString& folder : intake.emptyFolders) {
        const QString text = tr("There is no music in the folder %1.").arg(IsolatedPath(folder));
        if (QueueBusy())
            m_notices.append(text);
        else
            emit notice(text);
    }
    if (intake.files.isEmpty()) {
        forgetUnclaimedCounts();
        return;
    }
    if (QueueBusy()) {
        schedule();  // the running pass takes them in turn (or ends, stopped)
        return;
    }
    if (m_holds == 0)
        ProcessTransferQueue();
    // Otherwise they start once the hold ends.
}

// Tells the rows of the entries under way how far each is, and repaints the list.
void TransferRun::ShowQueueProgress()
{
    if (!QueueBusy())
        return;
    // A copy that waits for its group's flush said so once (copyEnded).
    for (const int i : m_running)
        if (const Entry& e = m_entries[std::size_t(i)]; !e.awaitingFlush && e.startTold)
            emit entryProgress(i, figureOf(e));
    emit progressShown();
}

// What the row of a running entry shows in its first column: a copy how much is copied,
// a transcode its own figure ("2830K 45%").
QString TransferRun::figureOf(const Entry& e) const
{
    if (e.awaitingFlush)
        return tr("writing");
    if (e.copy)
        return e.copy->bytesCopied() == 0 ? tr("copying") : tr("copying %1").arg(kibText(e.copy->bytesCopied()));
    if (e.job)
        return e.job->figure();
    return {};
}

void TransferRun::append(const QStringList& paths)
{
    const int first = int(m_queue.size());
    m_queue.append(paths);
    if (QueueBusy())
        for (int i = first; i < m_queue.size(); ++i)
            emit entryQueued(i, DisplayPath(m_queue.at(i)));
}

std::vector<media::MediaJob*> TransferRun::RunningMediaJobs() const
{
    std::vector<media::MediaJob*> jobs;
    for (const int i : m_running)
        if (const Entry& e = m_entries[std::size_t(i)]; e.job && !e.job->finished())
            jobs.push_back(e.job.get());
    return jobs;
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
    if (!QueueBusy())
        return;
    for (const int i : m_running)
        if (const Entry& e = m_entries[std::size_t(i)]; e.job)
            m_timeLeft.progress(i, e.job->lastProgress());  // no second query of the stream
    if (m_shown >= 0)  // the lines tell of the pass once an entry has started
        setLines(m_lines[0], RunStatusText(m_timeLeft, m_queue, m_shown, m_next, UiText[16]));
    ShowQueueProgress();
}

// Entry 'index' has ended: its outcome is kept and logged, and the next entries start.
void TransferRun::finishEntry(int index, TransferFailure failure, bool started, bool showProgress)
{
    Entry& e = entryAt(index);
    if (e.state == EntryState::Done)
        return;
    // Nothing counts as on the player once the player's path leads to another volume, or to
    // the empty folder it was mounted on: what was written went with the volume.
    if (failure == TransferFailure::None && started && e.root && !e.root->stillMounted()) {
        failure = TransferFailure::PlayerRemoved;
        e.driveLost = true;
    }
    e.root.reset();
    // Whatever the write said, a drive that went is why. A failure of its own that ends
    // after a Stop keeps its reason: only the entries the Stop ended read "Stopped".
    if (failure != TransferFailure::None && started
        && (e.driveLost || (failure != TransferFailure::Stopped && !driveAttached(m_session.drives(), e.letter))))
        failure = TransferFailure::PlayerRemoved;
    e.state = EntryState::Done;
    m_running.erase(index);
    m_reserving.erase(index);
    if (e.job)
        --m_transcoding;
    e.failure = failure;
    e.started = started;
    // What it wrote joins the player's index, for the entries after it.
    if (started && failure == TransferFailure::None && (e.plan == Plan::Write || e.plan == Plan::Replace))
        for (const auto& songs : m_players)
            if (e.target.left(e.target.lastIndexOf(QLatin1Char('/')) + 1) == songs->root())
                songs->update(e.target);
    // The size column of a row that reached the player shows what was written there.
    QString size;
    if (started && !e.skipped && failure == TransferFailure::None) {
        if (e.job)
            size = kibText(e.bytesShown);
        else if (e.copy)
            size = kibText(e.copy->bytesCopied());
    }
    if (e.job)
        m_endedJobs.push_back(std::move(e.job));
    if (e.copy)
        m_endedCopies.push_back(std::move(e.copy));
    m_timeLeft.endEntry(index);
    const QString source = m_queue.value(index);
    if (index == m_shown)
        showAnotherRunning();
    {
        const DebugLogPrefix prefix(m_log, logPrefix(index));
        if (e.skipped)
            ;  // told when it was decided
        else if (e.stopped())
            m_log.write(QStringLiteral("Stopped: ") + DisplayPath(source));
        else if (e.failed())
            m_log.write(QStringLiteral("Failed: ") + DisplayPath(source) + QStringLiteral(": ") + e.logReason());
    }
    emit entryEnded(index,
                    e.skipped     ? QueueRows::Outcome::Skipped
                    : e.stopped() ? QueueRows::Outcome::Stopped
                    : e.failed()  ? QueueRows::Outcome::Failed
                                  : QueueRows::Outcome::Written,
                    size, e.reason());
    leaveCopyLine(index);
    if (showProgress)
        ShowQueueProgress();
    schedule();
}

// The copy of entry 'index' has ended. One whose file is written still waits to be
// flushed and named with its group before it reads OK; the next copy starts meanwhile.
void TransferRun::copyEnded(int index, TransferFailure failure)
{
    Entry& e = entryAt(index);
    if (failure != TransferFailure::None || !e.copy || !e.copy->stagesOnly() || !e.copy->staged().holdsFile())
        return finishEntry(index, failure, true);
    e.awaitingFlush = true;
    emit entryProgress(index, figureOf(e));
    if (m_unflushed.empty())
        m_unflushedSince.start();
    m_unflushed.push_back(index);
    leaveCopyLine(index);
    schedule();  // the next copy starts there, and the group is flushed once none follows
}

// The copy of entry 'index' is no longer on the worker; the next one there is the one
// being written now.
void TransferRun::leaveCopyLine(int index)
{
    Entry& e = entryAt(index);
    if (!e.inCopyLine)
        return;
    e.inCopyLine = false;
    m_copyLine.erase(std::find(m_copyLine.begin(), m_copyLine.end(), index));
    m_copyLineBytes -= e.predicted;
    if (!m_copyLine.empty() && !entryAt(m_copyLine.front()).startTold)
        showStarted(m_copyLine.front());
}

// Ends the copies whose files are written, as a group, on the copy worker (a slow device
// never holds up the window): their data flushed at once, then each given its name, then
// their folder flushed once. When no copy runs any more, when the group is large, or when
// its first has waited long enough; one group at a time.
void TransferRun::flushCopiedFolders()
{
    if (m_unflushed.empty() || m_flushing)
        return;
    constexpr std::size_t LargestGroup = 256;
    constexpr qint64 LongestWaitMs = 500;
    if (!m_copyLine.empty() && m_unflushed.size() < LargestGroup && m_unflushedSince.elapsed() < LongestWaitMs)
        return;
    m_flushGroup = std::exchange(m_unflushed, {});
    std::vector<StagedCopy*> staged;
    staged.reserve(m_flushGroup.size());
    for (const int index : m_flushGroup)
        staged.push_back(&entryAt(index).copy->staged());  // the entries keep their copies until it has ended
    auto outcome = std::make_shared<std::vector<TransferFailure>>();
    m_flushing = std::make_unique<WorkerCall>(m_jobs->copyWorker());
    m_flushing->start([staged = std::move(staged), outcome] { *outcome = FlushAndName(staged); },
                      [this, outcome] { flushEnded(*outcome); });
}

void TransferRun::flushEnded(const std::vector<TransferFailure>& outcome)
{
    m_endedFlush = std::move(m_flushing);  // goes at the next step, once its call has returned
    const std::vector<int> group = std::exchange(m_flushGroup, {});
    for (std::size_t i = 0; i < group.size(); ++i) {
        finishEntry(group[i], i < outcome.size() ? outcome[i] : TransferFailure::Other, true, false);
        entryAt(group[i]).awaitingFlush = false;
    }
    ShowQueueProgress();  // once for the group
    schedule();           // a group that formed meanwhile is flushed there
}

// Starts entry 'index' as its plan says: a copy on its worker thread, or a transcode as a
// media job.
void TransferRun::startEntry(int index)
{
    const QString source = m_queue.value(index);
    Entry& e = markRunning(index);
    m_index = index;
    e.letter = e.planLetter;
    const QString root = DriveRoot(m_session.drives(), e.letter);
    if (e.plan == Plan::NoPlayer || e.letter == 'Z' || root.isEmpty())
        return finishEntry(index, TransferFailure::PlayerRemoved, false);  // nothing is written anywhere else
    // Every file it makes goes through the player's root held open, never through the path.
    e.root = rootFor(e.letter);
    if (!e.root)
        return finishEntry(index, TransferFailure::PlayerRemoved, false);
    const QString temporary = root + QStringLiteral("new_song.ogg");
    const bool copy = entryCopiedAsItIs(index);
    m_timeLeft.startEntry(index, !copy);
    if (copy) {
        e.copy = m_jobs->copy(NativePath(source), NativePath(e.target), e.plan == Plan::Replace);
        e.copy->setPlayerRoot(e.root);
        // A group of copies is flushed, named and its folder flushed at once
        // (flushCopiedFolders), not each by itself: many small files would otherwise wait
        // for the device twice each.
        e.copy->stageOnly();
        if (m_stopRequested)
            e.copy->cancel();
        e.copy->start([this, index](TransferFailure failure) { copyEnded(index, failure); });
        // The worker copies one after the other: this one is told (its log line, the
        // status lines, its row) once those handed over before it have ended.
        e.inCopyLine = true;
        m_copyLine.push_back(index);
        m_copyLineBytes += e.predicted;
        if (m_copyLine.size() == 1)
            showStarted(index);
        return;
    }
    showStarted(index);
    e.job = m_jobs->transcode(source, e.target, temporary, logPrefix(index));
    e.job->setPlayerRoot(e.root);
    ++m_transcoding;
    media::MediaJob::Plan plan;
    if (e.song) {
        plan.record = e.song->record;
        plan.recordBeside = e.song->recordLater;
    }
    // A large source's record comes beside its transcode: the job tells a change since the
    // plan by the size and modification time its song was read at.
    if (const auto stamp = probe().songStamp(source); stamp && plan.recordBeside)
        std::tie(plan.size, plan.modifiedNs) = *stamp;
    else
        plan.recordBeside = false;
    e.job->setPlan(std::move(plan), [this, index] { planAgain(index); });
    // The top line follows the entry the second line counts, so both tell the same moment
    // while several transcodes run.
    e.job->setProgressListener([this, index, job = e.job.get()] {
        entryAt(index).bytesShown = job->lastProgress().bytes;
        if (index == m_shown)
            setLines(job->statusLine(), m_lines[1]);
        refreshProgress();
    });
    e.job->start([this, index](bool ok, TransferFailure failure) {
        finishEntry(index, ok ? TransferFailure::None : failure, true);
    });
    ShowQueueProgress();
}

// The source of entry 'index' changed between its plan and the start of its transcode: the
// job is let go before it read anything, and the entry is decided again, once the probe
// has read anew what its source holds (its identity record is worked out there, on a
// worker, never on the window's thread).
void TransferRun::planAgain(int index)
{
    Entry& e = entryAt(index);
    m_running.erase(index);
    m_reserving.erase(index);
    if (e.job) {
        --m_transcoding;
        m_endedJobs.push_back(std::move(e.job));  // goes at the next step
    }
    m_timeLeft.endEntry(index);
    static_cast<Landing&>(e) = Landing{};
    e.state = EntryState::Waiting;
    e.startTold = false;
    e.writerFree = false;  // it changed: whether something still writes it is asked again
    m_planAgain.insert(index);
    schedule();
}

// Entry 'index' is the one being written now: its log line, the status lines and its row.
void TransferRun::showStarted(int index)
{
    Entry& e = entryAt(index);
    e.startTold = true;
    m_index = index;
    m_shown = index;
    const QString& source = m_queue.at(index);
    setLines(UiText[15] + IsolatedPath(FileNamePart(source)), RunStatusText(m_timeLeft, m_queue, index, m_next, UiText[16]));
    {
        const DebugLogPrefix prefix(m_log, logPrefix(index));
        m_log.write(DisplayPath(source) + QStringLiteral(" -> ") + DisplayPath(e.target));
    }
    if (e.copy)
        ShowQueueProgress();
}

// The entry the status lines tell of has ended while others still run: they tell of the
// latest of those started, its progress as far as it has any.
void TransferRun::showAnotherRunning()
{
    for (auto it = m_running.rbegin(); it != m_running.rend(); ++it) {
        const Entry& e = m_entries[std::size_t(*it)];
        if (*it == m_shown || !e.startTold || e.awaitingFlush || !(e.job || e.copy))
            continue;
        m_shown = *it;
        const QString line = e.job ? e.job->statusLine() : QString();
        setLines(line.isEmpty() ? UiText[15] + IsolatedPath(FileNamePart(m_queue.at(*it))) : line,
                 RunStatusText(m_timeLeft, m_queue, *it, m_next, UiText[16]));
        return;
    }
}

// Whether another copy may be handed to the worker: the copies waiting there are few and
// small, so a Stop or a lost player ends them at once, and a big file goes alone.
bool TransferRun::copyLineHasRoom() const
{
    constexpr std::size_t MostWaiting = 32;
    constexpr std::uint64_t MostBytes = 8 * 1024 * 1024;
    return m_copyLine.empty() || (m_copyLine.size() < MostWaiting && m_copyLineBytes < MostBytes);
}

bool TransferRun::entryCopiedAsItIs(int index)
{
    Entry& e = entryAt(index);
    if (!e.asItIs)
        e.asItIs = copiedAsItIs(m_queue.at(index));
    return *e.asItIs;
}

// How long a source may go on being written before its entry gives up, and how long a
// check that found nothing writing it holds.
constexpr qint64 LongestWriterWaitMs = 30'000;
constexpr qint64 WriterCheckHoldsMs = 1'000;

TransferRun::Writer TransferRun::writerState(int index)
{
    Entry& e = entryAt(index);
    if (e.writerFree && e.writerChecked.isValid() && e.writerChecked.elapsed() < WriterCheckHoldsMs)
        return Writer::Free;
    if (!e.writerFree && e.waitingForWriter.isValid() && e.waitingForWriter.elapsed() >= LongestWriterWaitMs) {
        m_log.write(QStringLiteral("Still being written after %1 s: ").arg(LongestWriterWaitMs / 1000)
                    + DisplayPath(m_queue.at(index)));
        return Writer::GiveUp;
    }
    if (!m_checkingWriters && !m_writerRecheck.isActive())
        checkWriters(index);
    return Writer::Wait;
}

// Asks the worker whether other programs still write the sources of entry 'first' and of
// a few after it, so a pass of many small files makes one trip there for a handful.
void TransferRun::checkWriters(int first)
{
    constexpr int Ahead = 32;
    std::vector<int> entries;
    std::vector<QByteArray> paths;
    for (int i = first; i < m_queue.size() && i < first + Ahead; ++i) {
        const Entry& e = entryAt(i);
        if (i > first && e.writerFree && e.writerChecked.isValid() && e.writerChecked.elapsed() < WriterCheckHoldsMs)
            continue;
        entries.push_back(i);
        paths.push_back(NativePath(m_queue.at(i)));
    }
    if (!m_writerWorker)
        m_writerWorker = std::make_shared<SerialWorker>();
    auto written = std::make_shared<std::vector<char>>();
    m_checkingWriters = std::make_unique<WorkerCall>(m_writerWorker);
    m_checkingWriters->start(
        [paths = std::move(paths), written] {
            written->reserve(paths.size());
            for (const QByteArray& path : paths)
                written->push_back(StillBeingWritten(path) ? 1 : 0);
        },
        [this, pass = m_pass, entries = std::move(entries), written] { writersChecked(pass, entries, *written); });
}

void TransferRun::writersChecked(unsigned pass, const std::vector<int>& entries, const std::vector<char>& written)
{
    m_endedCheck = std::move(m_checkingWriters);  // goes at the next step, once its call has returned
    if (pass != m_pass || !QueueBusy()) {
        schedule();
        return;
    }
    for (std::size_t k = 0; k < entries.size() && k < written.size(); ++k) {
        const int index = entries[k];
        Entry& e = entryAt(index);
        if (e.state != EntryState::Waiting)
            continue;
        e.writerChecked.start();
        e.writerFree = written[k] == 0;
        if (k > 0)
            continue;  // a later entry is looked at again when its turn comes
        if (e.writerFree) {
            if (e.waitingForWriter.isValid())
                m_log.write(QStringLiteral("No longer being written: ") + DisplayPath(m_queue.at(index)));
            continue;
        }
        if (!e.waitingForWriter.isValid()) {
            e.waitingForWriter.start();
            m_log.write(QStringLiteral("Waiting, still being written: ") + DisplayPath(m_queue.at(index)));
            emit entryWaiting(index);
            emit progressShown();
        }
        m_writerRecheck.start();
    }
    schedule();
}

void TransferRun::schedule()
{
    if (m_stepScheduled || !QueueBusy())
        return;
    m_stepScheduled = true;
    QMetaObject::invokeMethod(this, &TransferRun::step, Qt::QueuedConnection);
}

// Starts what may start: entries in queue order, up to the limit of transcodes at once
// and one copy at a time; with a limit of one, one entry of any kind at a time. Ends the
// pass once nothing runs or waits.
void TransferRun::step()
{
    m_stepScheduled = false;
    if (!QueueBusy())
        return;
    // The jobs that ended since the last step; their own calls have returned by now.
    m_endedJobs.clear();
    m_endedCopies.clear();
    m_endedFlush.reset();
    m_endedCheck.reset();
    // Lyrics that waited for their song, once it has ended; in queue order.
    for (auto it = m_awaitingSong.begin(); it != m_awaitingSong.end() && QueueBusy();) {
        if (awaitsItsSong(*it)) {
            ++it;
            continue;
        }
        if (!songDidNotArrive(*it) && m_stopRequested) {
            markRunning(*it);
            finishEntry(*it, TransferFailure::Stopped, false);
        } else if (!launch(*it, Turn::Waited)) {
            break;
        }
        it = m_awaitingSong.erase(it);
    }
    // Entries whose source changed after their plan are decided again first.
    while (QueueBusy() && (!m_planAgain.empty() || m_next < m_queue.size())) {
        const Turn turn = m_planAgain.empty() ? Turn::Queue : Turn::PlanAgain;
        const int index = turn == Turn::PlanAgain ? *m_planAgain.begin() : m_next;
        if (m_stopRequested) {
            takeTurn(turn);
            markRunning(index);
            finishEntry(index, TransferFailure::Stopped, false);
            continue;
        }
        // Lyrics follow their song's outcome: while it has not ended they wait aside, and
        // the entries after them go on.
        if (turn == Turn::Queue && awaitsItsSong(index)) {
            m_awaitingSong.insert(index);
            ++m_next;
            continue;
        }
        if (!launch(index, turn))
            break;
    }
    // Copies whose files are written are flushed as a group once no copy follows at once.
    flushCopiedFolders();
    if (QueueBusy() && !anythingRunning() && m_next >= m_queue.size() && m_planAgain.empty() && m_awaitingSong.empty()
        && m_scans.empty() && !playlistsPending())
        endPass();
}

std::shared_ptr<const PlayerRoot> TransferRun::rootFor(char letter)
{
    const auto held = m_roots.find(letter);
    if (held != m_roots.end())
        return held->second;
    auto root = m_session.openRoot(letter);
    if (!root)
        m_log.write(QStringLiteral("The player's folder cannot be opened, or another volume is mounted there now: ")
                    + DisplayPath(DriveRoot(m_session.drives(), letter)));
    m_roots.emplace(letter, root);
    return root;
}

// Moves past an entry taken from 'turn': the queue's next one, or the first of those to be
// planned again. Lyrics that waited for their song are taken off their list by the caller.
void TransferRun::takeTurn(Turn turn)
{
    if (turn == Turn::Queue)
        ++m_next;
    else if (turn == Turn::PlanAgain && !m_planAgain.empty())
        m_planAgain.erase(m_planAgain.begin());
}

// Decides entry 'index' and starts it as its plan says, or ends it at once; false when it
// has to wait (for its turn on the copy worker or for a job slot, for what its source
// holds). 'turn': where it was taken from, which moves on once it starts or ends.
bool TransferRun::launch(int index, Turn turn)
{
    // Lyrics whose song ended without reaching the player are not copied.
    if (songDidNotArrive(index)) {
        takeTurn(turn);
        Entry& e = markRunning(index);
        e.letter = entryAt(lyricsPartner(index)).letter;
        finishEntry(index, TransferFailure::SongNotOnPlayer, true);
        return true;
    }
    // Its drive and name are decided when it may start, so a drive picked meanwhile
    // is the one it goes to. Copies queue up on the copy worker (copyLineHasRoom);
    // with a limit of one, nothing else starts beside them.
    const bool copy = entryCopiedAsItIs(index);
    if (copy ? !copyLineHasRoom() || (m_jobLimit == 1 && m_transcoding > 0)
             : m_jobLimit == 1 ? m_transcoding > 0 || copiesUnderWay() : m_transcoding >= m_jobLimit)
        return false;
    // A source another program still writes (a download) is not taken as it is now.
    const Writer writer = writerState(index);
    if (writer == Writer::Wait)
        return false;
    if (writer == Writer::GiveUp) {
        takeTurn(turn);
        Entry& e = markRunning(index);
        e.letter = m_session.letter();
        m_index = index;
        finishEntry(index, TransferFailure::StillBeingWritten, true);
        return true;
    }
    if (!decide(index))
        return false;  // what its source holds is still being read
    const Plan plan = entryAt(index).plan;
    if (m_jobLimit == 1 && copiesUnderWay() && plan != Plan::Write && plan != Plan::Replace)
        return false;  // told once the copies before it have ended, as one at a time would be
    if (plan == Plan::Skip || plan == Plan::Full || plan == Plan::Refused) {
        // Nothing is decoded, encoded or written for it.
        takeTurn(turn);
        Entry& e = markRunning(index);
        e.letter = e.planLetter;
        e.skipped = plan == Plan::Skip;
        m_index = index;
        {
            const DebugLogPrefix prefix(m_log, logPrefix(index));
            if (e.skipped)
                m_log.write(QStringLiteral("Already on the player: ") + DisplayPath(m_queue.at(index))
                            + QStringLiteral(" as ") + DisplayPath(e.target));
            else if (plan == Plan::Full)
                m_log.write(QStringLiteral("Does not fit on the player: ") + DisplayPath(m_queue.at(index))
                            + QStringLiteral(" (about %1 KiB)").arg(e.predicted / 1024));
        }
        finishEntry(index,
                    e.skipped            ? TransferFailure::AlreadyOnPlayer
                    : plan == Plan::Full ? TransferFailure::PlayerFull
                                         : TransferFailure::NotRegularFile,
                    true);
        return true;
    }
    takeTurn(turn);
    try {
        startEntry(index);
    } catch (...) {
        // An entry that failed in an unexpected way counts as failed; the run goes on.
        finishEntry(index, TransferFailure::Other, true);
    }
    return true;
}

// Four times a second while the pass runs: the copies' rows, the time left, and whether
// the drive each entry writes to is still there, still the volume it started on (if not,
// the entry ends at once).
void TransferRun::tick()
{
    // An entry writes to the drive it started on, also when another drive has been picked
    // since; only that drive going away ends it.
    const quint32 mask = m_session.drives().logicalDrives();
    for (Entry& e : m_entries) {
        if (e.state != EntryState::Running || (DriveInMask(mask, e.letter) && (!e.root || e.root->stillMounted())))
            continue;
        e.driveLost = true;
        if (e.copy)
            e.copy->cancel();
        if (e.job)
            e.job->stop();
    }
    flushCopiedFolders();
    refreshProgress();
}

void TransferRun::StopTransfer()
{
    if (!QueueBusy() || m_stopRequested)
        return;
    m_stopRequested = true;
    const DebugLogPrefix runWide(m_log, QString());  // not one entry's line, whoever called
    m_log.write(QStringLiteral("Stop requested"));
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
    schedule();  // entries still waiting to be decided end now
}

void TransferRun::ProcessTransferQueue()
{
    if (QueueBusy())
        return;
    m_state = State::Running;
    ++m_pass;
    m_entries.clear();
    m_running.clear();
    m_reserving.clear();
    m_planAgain.clear();
    m_transcoding = 0;
    m_copyLine.clear();
    m_copyLineBytes = 0;
    m_playersListed.clear();
    m_unflushed.clear();
    m_asItIs.clear();
    m_songsByStem.clear();
    m_songsIndexed = 0;
    m_songsInFolder.clear();
    m_awaitingSong.clear();
    m_skipped = std::exchange(m_skippedWaiting, 0);
    m_stopRequested = false;
    m_jobLimit = TransferJobLimit();
    m_next = 0;
    m_index = 0;
    m_shown = -1;
    m_lines[0] = m_lines[1] = QString();
    m_timeLeft.startRun();
    emit passStarted();
    for (int i = 0; i < m_queue.size(); ++i)
        emit entryQueued(i, DisplayPath(m_queue.at(i)));
    // Drops during the pass join it: the queue's length is read afresh at every step.
    m_tick.start();
    schedule();
}

// Nothing runs or waits any more: the outcome is counted, the player listed again, the
// run made idle, and then the pass's end told.
void TransferRun::endPass()
{
    m_tick.stop();
    m_writerRecheck.stop();
    TransferOutcome outcome;
    qsizetype written = 0, skipped = 0, stopped = 0;
    for (int i = 0; i < int(m_entries.size()) && i < m_queue.size(); ++i) {
        const Entry& e = m_entries[std::size_t(i)];
        if (e.skipped)
            ++skipped;
        else if (e.stopped())
            ++stopped;
        else if (e.failed())
            outcome.failures.append({IsolatedPath(FileNamePart(m_queue.at(i))), e.reason()});
        else if (e.state == EntryState::Done)
            ++written;
    }
    outcome.summary = RunSummaryText(written, skipped, outcome.failures.size(), stopped);
    const QString logSummary = RunSummaryLogText(written, skipped, outcome.failures.size(), stopped);
    ShowQueueProgress();
    // The outcomes stay for QueueEntryFailure; the jobs go.
    for (Entry& e : m_entries) {
        e.job.reset();
        e.copy.reset();
    }
    m_endedJobs.clear();
    m_endedCopies.clear();
    m_roots.clear();
    m_queue = std::exchange(m_afterStop, {});
    m_playlists = std::exchange(m_playlistsWaiting, {});
    m_state = State::Idle;
    m_stopRequested = false;
    // The player is listed again, which also puts back the idle status lines.
    emit playerChanged(m_session.root());
    m_log.write(logSummary);
    outcome.notices = std::exchange(m_notices, {});
    outcome.notMusic = std::exchange(m_skipped, 0);
    if (outcome.notMusic > 0)
        m_log.write(QStringLiteral("%1 file(s) in the folders were not music and were skipped.").arg(outcome.notMusic));
    emit finished(outcome);
    // Files that waited for this pass's end (after a Stop, or held) make a pass of their own.
    if (!m_queue.isEmpty())
        QTimer::singleShot(0, this, [this] { startWaitingEntries(); });
}

QString TransferOutcome::failureHeading() const
{
    return CountedText("TransferRun", QT_TRANSLATE_N_NOOP("TransferRun", "%n of the files did not reach the player:"),
                       failures.size());
}

QStringList TransferOutcome::failureLines() const
{
    QStringList lines;
    lines.reserve(failures.size() + 1);
    for (const Failed& f : failures)
        lines.append(f.name + QStringLiteral(": ") + f.reason);
    if (notMusic > 0)
        lines.append(CountedText("TransferRun",
                                 QT_TRANSLATE_N_NOOP("TransferRun", "%n file(s) in the folders were not music and were skipped."),
                                 notMusic));
    return lines;
}
