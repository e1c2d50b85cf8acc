#include "transfer/TransferQueue.h"

#include "app/DebugLog.h"
#include "app/MessageBox.h"
#include "app/SharedState.h"
#include "app/VornicForm.h"
#include "media/DecodableTypes.h"
#include "media/DurationProbe.h"
#include "media/MediaJob.h"
#include "media/MediaRun.h"
#include "platform/DriveTable.h"
#include "platform/FileOps.h"
#include "platform/NativePath.h"
#include "player/FileHelpers.h"
#include "player/UiText.h"
#include "transfer/CopyJob.h"
#include "transfer/FolderIntake.h"
#include "transfer/PlayerFileName.h"
#include "transfer/RunTimeLeft.h"
#include "view/DeviceListing.h"
#include "view/FileList.h"

#include <QEventLoop>
#include <QPointer>
#include <QSet>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <deque>
#include <memory>
#include <sched.h>

namespace {
// Marks the transcode name is cut at, in the order they are looked for.
const char* const CutMarks[] = {".mp3", ".MP3", ".wma", ".aac", ".wav"};

// Clears the busy flag and the queue however a run ends.
class RunGuard {
public:
    explicit RunGuard(TVornicForm* form) : m_form(form), m_busy(form) { m_form->QueueBusy = true; }
    ~RunGuard()
    {
        m_form->TransferQueue.clear();
        m_form->QueueBusy = false;
    }
    RunGuard(const RunGuard&) = delete;
    RunGuard& operator=(const RunGuard&) = delete;

private:
    TVornicForm* m_form;
    TVornicForm::BusyScope m_busy;
};
}  // namespace

namespace {
bool g_ownRunner = false;
}

MediaRunner& CurrentMediaRunner()
{
    static MediaRunner runner = RunMediaGraph;
    return runner;
}

void setMediaRunner(MediaRunner runner)
{
    g_ownRunner = bool(runner);
    CurrentMediaRunner() = runner ? std::move(runner) : MediaRunner(RunMediaGraph);
}

bool UsesOwnMediaRunner() { return g_ownRunner; }

QString TranscodeName(const QString& root, const QString& source)
{
    // The cut applies to the file name only: a mount point such as "/media/u/my.mp3player/"
    // must never move the result out of the player's root.
    QString name = FileNamePart(source);
    for (const char* mark : CutMarks) {
        const qsizetype at = name.indexOf(QLatin1String(mark));
        if (at >= 0)
            name.truncate(at);
    }
    return root + PlayerSafeName(name + QStringLiteral(".ogg"));
}

bool IsCopiedUnchanged(const QString& source)
{
    const QByteArray ext = LowerExtension(NativePath(source.mid(source.lastIndexOf(QLatin1Char('/')) + 1)));
    return ext == ".ogg" || ext == ".lrc";
}

namespace {

// What became of each entry of the running pass, index for index with TransferQueue.
struct EntryResult {
    TransferFailure failure = TransferFailure::None;
    bool started = true;  // false: the player was gone before the entry could start
};
enum class EntryState { Waiting, Running, Done };
struct Entry {
    EntryState state = EntryState::Waiting;
    EntryResult result;
    char letter = 'Z';                      // the player it writes to
    QByteArray copyTarget;                  // a copy's destination
    std::unique_ptr<media::MediaJob> job;   // a transcode under way
    std::unique_ptr<CopyJob> copy;          // a copy under way
};
std::deque<Entry> g_entries;  // a deque: entries keep their place while more are added
// Copies made in this pass: a second file of the same name (from another folder, say)
// never replaces the first.
QSet<QByteArray> g_copiedThisRun;

// The running pass: how many transcodes may run at once, the next entry to start, and
// the loop that lasts while anything runs or waits.
int g_jobLimit = 1;
int g_next = 0;
bool g_pumping = false;
QEventLoop* g_runLoop = nullptr;
// Jobs that have ended; they go once the call that ended them has returned.
std::vector<std::unique_ptr<media::MediaJob>> g_endedJobs;
std::vector<std::unique_ptr<CopyJob>> g_endedCopies;

// Stop asked for during the running pass.
bool g_stopRequested = false;

// Something that pumps events while it holds the media run (a playback) keeps drops and
// hand-overs waiting in the queue; they are worked through as soon as it lets go.
int g_holds = 0;

bool stopped(const EntryResult& result) { return result.failure == TransferFailure::Stopped; }
bool failed(const EntryResult& result) { return result.failure != TransferFailure::None || !result.started; }

QString rowReason(const EntryResult& result)
{
    if (!result.started)
        return QStringLiteral("Not copied: player was removed");
    return TransferFailureText(result.failure);
}

bool anythingRunning()
{
    return std::any_of(g_entries.begin(), g_entries.end(),
                       [](const Entry& e) { return e.state == EntryState::Running; });
}

Entry& entryAt(int index)
{
    if (index >= int(g_entries.size()))
        g_entries.resize(std::size_t(index) + 1);
    return g_entries[std::size_t(index)];
}

// "[3] " before each line of entry 3 when several run at once; nothing otherwise.
QString logPrefix(int index) { return g_jobLimit > 1 ? QStringLiteral("[%1] ").arg(index + 1) : QString(); }

void startWaitingEntries()
{
    TVornicForm* form = VornicForm;
    if (!form || form->QueueBusy || g_holds > 0 || form->TransferQueue.isEmpty())
        return;
    ProcessTransferQueue();
}

// Durations of queued files, read in the background, and the run's pace: the time left.
QPointer<DurationProbe> g_probe;
std::optional<double> queuedDuration(const QString& path)
{
    if (!g_probe && VornicForm)
        g_probe = new DurationProbe(VornicForm);  // owned by the window
    if (!g_probe)
        return std::nullopt;
    g_probe->request(path);
    return g_probe->duration(path);
}
RunTimeLeft g_timeLeft(queuedDuration);

QString kibText(std::uint64_t bytes) { return QString::number(bytes / 1024) + QStringLiteral("K"); }

// Brings the rows and the time left up to date with the entries under way.
void refreshRunProgress()
{
    TVornicForm* form = VornicForm;
    if (!form || !form->QueueBusy)
        return;
    for (std::size_t i = 0; i < g_entries.size(); ++i)
        if (const Entry& e = g_entries[i]; e.state == EntryState::Running && e.job)
            g_timeLeft.progress(int(i), e.job->lastProgress());  // no second query of the stream
    const QString status = RunStatusText(g_timeLeft, form->TransferQueue, form->QueueIndex, g_next, UiText[16]);
    // The log tells when the time left first shows, with the latest figure at that moment.
    if (StatusLine2 == UiText[16] && status != UiText[16]) {
        const DebugLogPrefix runWide{QString()};
        DebugLog(QStringLiteral("Progress ") + ProgressText + QStringLiteral(", ") + status);
    }
    StatusLine2 = status;
    ShowQueueProgress();
}

void pump();

}  // namespace

TransferHold::TransferHold() { ++g_holds; }

TransferHold::~TransferHold()
{
    if (--g_holds > 0 || !VornicForm)
        return;
    // From the event loop: the holder's own handler finishes first.
    QTimer::singleShot(0, VornicForm, [] { startWaitingEntries(); });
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

void WMDropFiles(const QStringList& paths)
{
    TVornicForm* form = VornicForm;
    if (!form)
        return;
    if (PlayerDrive == 'Z') {
        if (!paths.isEmpty())
            DebugLog(QStringLiteral("No player attached: ") + QString::number(paths.size())
                     + QStringLiteral(" dropped file(s) not taken"));
        return;  // no player: the drop is ignored
    }
    // A folder stands for the music inside it.
    const FolderIntake intake = ExpandDroppedFolders(paths, DecodableAudioExtensions());
    for (const QString& skipped : intake.skipped)
        DebugLog(QStringLiteral("Skipped, not music: ") + DisplayPath(skipped));
    form->TransferQueue.append(intake.files);
    for (const QString& folder : intake.emptyFolders)
        ShowMessage(QStringLiteral("There is no music in the folder ") + DisplayPath(folder) + QStringLiteral("."));
    if (intake.files.isEmpty())
        return;
    if (form->QueueBusy) {
        pump();  // the running pass takes them in turn
        return;
    }
    if (g_holds == 0)
        ProcessTransferQueue();
    // Otherwise they start once the hold ends.
}

void ShowQueueProgress()
{
    TVornicForm* form = VornicForm;
    if (!form || !form->QueueBusy)
        return;
    TFileList* list = form->FileList;
    list->setViewStyle(TFileList::vsReport);
    const QStringList queue = form->TransferQueue;  // a copy: painting may pump events
    for (int i = 0; i < queue.size(); ++i) {
        const int row = i < list->rowCount() ? i : list->addRow();
        list->setCaption(row, DisplayPath(queue.at(i)));
        const Entry* e = i < int(g_entries.size()) ? &g_entries[std::size_t(i)] : nullptr;
        if (!e || e->state == EntryState::Waiting) {
            list->setSubItem(row, 0, QStringLiteral("?"));
            list->setSubItem(row, 1, QStringLiteral("Queued..."));
        } else if (e->state == EntryState::Running) {
            // A copy shows how much is copied; a transcode its own figure, or the program-wide
            // one for a media runner that shows no other.
            const QString figure = e->copy ? QStringLiteral("copying ") + kibText(e->copy->bytesCopied())
                : e->job                   ? e->job->figure()
                : UsesOwnMediaRunner()     ? ProgressText
                                           : QString();
            list->setSubItem(row, 0, e->copy && e->copy->bytesCopied() == 0 ? QStringLiteral("copying") : figure);
            list->setSubItem(row, 1, QStringLiteral("Transcoding..."));
        } else if (stopped(e->result)) {
            list->setSubItem(row, 0, QStringLiteral("Stopped"));
            list->setSubItem(row, 1, QStringLiteral("Stopped"));
        } else if (failed(e->result)) {
            list->setSubItem(row, 0, QStringLiteral("Failed"));
            list->setSubItem(row, 1, rowReason(e->result));
        } else {
            list->setSubItem(row, 0, QStringLiteral("OK"));
            list->setSubItem(row, 1, QStringLiteral("OK"));
        }
    }
    list->update();
}

TransferFailure QueueEntryFailure(int index)
{
    if (index < 0 || index >= int(g_entries.size()) || g_entries[std::size_t(index)].state != EntryState::Done)
        return TransferFailure::None;
    const EntryResult& r = g_entries[std::size_t(index)].result;
    return r.started || stopped(r) ? r.failure : TransferFailure::PlayerRemoved;
}

namespace {

// Entry 'index' has ended: its result is kept and logged, and the next entries start.
void finishEntry(int index, EntryResult result)
{
    Entry& e = entryAt(index);
    if (e.state == EntryState::Done)
        return;
    if (result.failure != TransferFailure::None && result.started && PlayerDrive != e.letter)
        result.failure = TransferFailure::PlayerRemoved;  // whatever the write said, the player went
    else if (result.failure != TransferFailure::None && result.started && g_stopRequested)
        result.failure = TransferFailure::Stopped;
    if (result.failure == TransferFailure::None && !e.copyTarget.isEmpty())
        g_copiedThisRun.insert(e.copyTarget);
    e.state = EntryState::Done;
    e.result = result;
    if (e.job)
        g_endedJobs.push_back(std::move(e.job));
    if (e.copy)
        g_endedCopies.push_back(std::move(e.copy));
    g_timeLeft.endEntry(index);
    TVornicForm* form = VornicForm;
    const QString source = form ? form->TransferQueue.value(index) : QString();
    const DebugLogPrefix prefix(logPrefix(index));
    if (stopped(result)) {
        DebugLog(QStringLiteral("Stopped: ") + DisplayPath(source));
    } else if (failed(result)) {
        DebugLog(QStringLiteral("Failed: ") + DisplayPath(source) + QStringLiteral(": ") + rowReason(result));
    }
    // What ended is let go from the event loop, after the call that ended it.
    QTimer::singleShot(0, [] {
        g_endedJobs.clear();
        g_endedCopies.clear();
    });
    ShowQueueProgress();
    pump();
}

// Starts entry 'index': a copy on its worker thread, a transcode as a media job (or
// through the media runner a test put in, which runs to its end here).
void startEntry(int index)
{
    TVornicForm* form = VornicForm;
    const QString source = form->TransferQueue.value(index);
    Entry& e = entryAt(index);
    e.state = EntryState::Running;
    form->QueueIndex = index;
    const char letter = PlayerDrive;
    e.letter = letter;
    ShowQueueProgress();
    const QString root = DriveRoot(letter);
    if (letter == 'Z' || root.isEmpty())
        return finishEntry(index, {TransferFailure::PlayerRemoved, false});  // nothing is written anywhere else
    const QString temporary = root + QStringLiteral("new_song.ogg");
    QString destination = TranscodeName(root, source);
    const bool copy = IsCopiedUnchanged(source);
    g_timeLeft.startEntry(index, !copy);

    StatusLine1 = UiText[15] + DisplayPath(FileNamePart(source));
    StatusLine2 = RunStatusText(g_timeLeft, form->TransferQueue, index, g_next, UiText[16]);
    form->PaintNow();
    const DebugLogPrefix prefix(logPrefix(index));
    DebugLog(DisplayPath(source) + QStringLiteral(" -> ") + DisplayPath(destination));

    if (copy) {
        ProgressText = QStringLiteral("copying");
        destination = root + PlayerSafeName(FileNamePart(source));
        e.copyTarget = NativePath(destination);
        ShowQueueProgress();
        form->PaintNow();
        if (g_copiedThisRun.contains(e.copyTarget))
            return finishEntry(index, {TransferFailure::AlreadyOnPlayer, true});
        e.copy = std::make_unique<CopyJob>(NativePath(source), e.copyTarget);
        if (g_stopRequested)
            e.copy->cancel();
        e.copy->start([index](TransferFailure failure) { finishEntry(index, {failure, true}); });
        return;
    }
    if (!UsesOwnMediaRunner()) {
        e.job = std::make_unique<media::MediaJob>(source, destination, temporary, logPrefix(index));
        e.job->start([index](bool ok, TransferFailure failure) {
            finishEntry(index, {ok ? TransferFailure::None : failure, true});
        });
        return;
    }
    TransferFailure failure = TransferFailure::None;
    if (!CurrentMediaRunner()(source, destination, temporary)) {
        failure = LastMediaRunFailure();
        if (failure == TransferFailure::None)
            failure = TransferFailure::Other;
    }
    finishEntry(index, {failure, true});
}

// Starts what may start: entries in queue order, up to the limit of transcodes at once
// and one copy at a time; with a limit of one, one entry of any kind at a time. Ends the
// run's loop once nothing runs or waits.
void pump()
{
    TVornicForm* form = VornicForm;
    if (!form || g_pumping)
        return;
    g_pumping = true;
    while (g_next < form->TransferQueue.size()) {
        const int index = g_next;
        if (g_stopRequested) {
            ++g_next;
            entryAt(index).state = EntryState::Running;
            finishEntry(index, {TransferFailure::Stopped, false});
            continue;
        }
        int transcodes = 0, copies = 0;
        for (std::size_t i = 0; i < g_entries.size(); ++i)
            if (g_entries[i].state == EntryState::Running)
                (IsCopiedUnchanged(form->TransferQueue.value(int(i))) ? copies : transcodes) += 1;
        const bool copy = IsCopiedUnchanged(form->TransferQueue.at(index));
        if (g_jobLimit == 1 ? transcodes + copies > 0 : copy ? copies > 0 : transcodes >= g_jobLimit)
            break;
        ++g_next;
        try {
            startEntry(index);
        } catch (...) {
            // An entry that failed in an unexpected way counts as failed; the run goes on.
            finishEntry(index, {TransferFailure::Other, true});
        }
    }
    g_pumping = false;
    if (!anythingRunning() && g_next >= form->TransferQueue.size() && g_runLoop)
        g_runLoop->quit();
}

// Four times a second while the pass runs: the copies' rows, the time left, and whether
// the player an entry writes to is still there (if not, the entry ends at once).
void runTick()
{
    for (Entry& e : g_entries) {
        if (e.state != EntryState::Running || PlayerDrive == e.letter)
            continue;
        if (e.copy)
            e.copy->cancel();
        if (e.job)
            e.job->stop();
    }
    refreshRunProgress();
}

}  // namespace

void StopTransfer()
{
    TVornicForm* form = VornicForm;
    if (!form || !form->QueueBusy || g_stopRequested)
        return;
    g_stopRequested = true;
    const DebugLogPrefix runWide{QString()};  // not one entry's line, whoever called
    DebugLog(QStringLiteral("Stop requested"));
    // Every entry under way, or being prepared, ends as a user abort: nothing of it stays.
    // StopMediaRun reaches every media job, the queue's and a test runner's RunMediaGraph.
    for (Entry& e : g_entries)
        if (e.copy)
            e.copy->cancel();
    StopMediaRun();
}

void ProcessTransferQueue()
{
    TVornicForm* form = VornicForm;
    if (!form || form->QueueBusy)
        return;
    QStringList failedLines;
    {
        RunGuard run(form);
        g_entries.clear();
        g_copiedThisRun.clear();
        g_stopRequested = false;
        g_jobLimit = TransferJobLimit();
        g_next = 0;
        g_timeLeft.startRun();
        setMediaRunProgressListener(refreshRunProgress);
        QEventLoop loop;
        g_runLoop = &loop;
        QTimer tick;
        tick.setInterval(250);
        QObject::connect(&tick, &QTimer::timeout, [] { runTick(); });
        struct Unwind {
            ~Unwind()
            {
                setMediaRunProgressListener(nullptr);
                g_runLoop = nullptr;
                // Anything still running (the application is quitting) ends here, leaving
                // nothing; the results stay for QueueEntryFailure.
                for (Entry& e : g_entries) {
                    e.job.reset();
                    e.copy.reset();
                }
                // Nothing of the run is executing any more: what ended goes now too.
                g_endedJobs.clear();
                g_endedCopies.clear();
            }
        } unwind;
        form->FileList->clearRows();
        form->FileList->setColumnCaption(0, QStringLiteral("Queue"));
        form->QueueIndex = 0;
        // Drops during the pass join it: the queue's length is read afresh whenever an
        // entry may start. Each entry works on its own copy of its path.
        pump();
        if (anythingRunning() || g_next < form->TransferQueue.size()) {
            tick.start();
            loop.exec();
        }
        tick.stop();
        for (int i = 0; i < int(g_entries.size()) && i < form->TransferQueue.size(); ++i) {
            const EntryResult& r = g_entries[std::size_t(i)].result;
            if (failed(r) && !stopped(r))
                failedLines.append(DisplayPath(FileNamePart(form->TransferQueue.at(i))) + QStringLiteral(": ")
                                   + rowReason(r));
        }
        ShowQueueProgress();
        g_stopRequested = false;
    }
    // Lists the player again; this also puts back the idle status lines and repaints.
    RefreshDeviceView(DriveRoot(PlayerDrive));
    // The rows are gone now, so what did not reach the player is told once, in full.
    if (!failedLines.isEmpty()) {
        ShowMessage(QString::number(failedLines.size()) + QStringLiteral(" of the files did not reach the player:\n")
                    + failedLines.join(QLatin1Char('\n')));
    }
    // Entries that arrived while the last box was open start their own run.
    if (!form->TransferQueue.isEmpty())
        QTimer::singleShot(0, form, [] { startWaitingEntries(); });
}
