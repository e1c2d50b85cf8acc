#include "transfer/TransferQueue.h"
#include "transfer/PlayerFileName.h"

#include "app/DebugLog.h"
#include "app/SharedState.h"
#include "app/VornicForm.h"
#include "media/DecodableTypes.h"
#include "media/MediaRun.h"
#include "platform/DriveTable.h"
#include "platform/FileOps.h"
#include "platform/NativePath.h"
#include "transfer/FolderIntake.h"
#include "transfer/RunTimeLeft.h"
#include "media/DurationProbe.h"
#include "player/FileHelpers.h"
#include "player/UiText.h"
#include "view/DeviceListing.h"
#include "view/FileList.h"

#include "app/MessageBox.h"

#include <QEventLoop>
#include <QFile>
#include <QPointer>
#include <QSet>
#include <QThread>
#include <QTimer>
#include <memory>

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

MediaRunner& CurrentMediaRunner()
{
    static MediaRunner runner = RunMediaGraph;
    return runner;
}

void setMediaRunner(MediaRunner runner)
{
    CurrentMediaRunner() = runner ? std::move(runner) : MediaRunner(RunMediaGraph);
}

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
QList<EntryResult> g_results;
// Copies made in this pass: a second file of the same name (from another folder, say)
// never replaces the first.
QSet<QByteArray> g_copiedThisRun;

// Stop asked for during the running pass, and the copy under way, if any.
bool g_stopRequested = false;
CopyProgress* g_activeCopy = nullptr;

// Something that pumps events while it holds the media run (a playback) keeps drops and
// hand-overs waiting in the queue; they are worked through as soon as it lets go.
int g_holds = 0;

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

// The running transcode reports progress: its row and the time left follow.
void onTranscodeProgress()
{
    TVornicForm* form = VornicForm;
    if (!form || !form->QueueBusy)
        return;
    g_timeLeft.progress(CurrentMediaRunProgress());
    const QString status = RunStatusText(g_timeLeft, form->TransferQueue, form->QueueIndex, UiText[16]);
    // The log tells when the time left first shows, with the row's figure at that moment.
    if (StatusLine2 == UiText[16] && status != UiText[16])
        DebugLog(QStringLiteral("Progress ") + ProgressText + QStringLiteral(", ") + status);
    StatusLine2 = status;
    ShowQueueProgress();
}

bool stopped(const EntryResult& result) { return result.failure == TransferFailure::Stopped; }
bool failed(const EntryResult& result) { return result.failure != TransferFailure::None || !result.started; }

QString rowReason(const EntryResult& result)
{
    if (!result.started)
        return QStringLiteral("Not copied: player was removed");
    return TransferFailureText(result.failure);
}

void startWaitingEntries()
{
    TVornicForm* form = VornicForm;
    if (!form || form->QueueBusy || g_holds > 0 || form->TransferQueue.isEmpty())
        return;
    ProcessTransferQueue();
}

}  // namespace

TransferHold::TransferHold() { ++g_holds; }

TransferHold::~TransferHold()
{
    if (--g_holds > 0 || !VornicForm)
        return;
    // From the event loop: the holder's own handler finishes first.
    QTimer::singleShot(0, VornicForm, [] { startWaitingEntries(); });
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
    if (!form->QueueBusy && g_holds == 0)
        ProcessTransferQueue();
    // Otherwise the running pass takes them in turn, or they start once the hold ends.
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
        if (i > form->QueueIndex) {
            list->setSubItem(row, 0, QStringLiteral("?"));
            list->setSubItem(row, 1, QStringLiteral("Queued..."));
        } else if (i == form->QueueIndex) {
            list->setSubItem(row, 0, ProgressText);
            list->setSubItem(row, 1, QStringLiteral("Transcoding..."));
        } else if (i < g_results.size() && stopped(g_results.at(i))) {
            list->setSubItem(row, 0, QStringLiteral("Stopped"));
            list->setSubItem(row, 1, QStringLiteral("Stopped"));
        } else if (i < g_results.size() && failed(g_results.at(i))) {
            list->setSubItem(row, 0, QStringLiteral("Failed"));
            list->setSubItem(row, 1, rowReason(g_results.at(i)));
        } else {
            list->setSubItem(row, 0, QStringLiteral("OK"));
            list->setSubItem(row, 1, QStringLiteral("OK"));
        }
    }
    list->update();
}

TransferFailure QueueEntryFailure(int index)
{
    if (index < 0 || index >= g_results.size())
        return TransferFailure::None;
    const EntryResult& r = g_results.at(index);
    return r.started || stopped(r) ? r.failure : TransferFailure::PlayerRemoved;
}

namespace {

QString kibText(std::uint64_t bytes) { return QString::number(bytes / 1024) + QStringLiteral("K"); }

// Copies on a worker thread while the window's event loop runs: the window stays
// responsive, further drops join the queue and the row shows how much is copied. A player
// that goes away meanwhile ends the copy, which then leaves nothing behind.
TransferFailure copyWhileResponsive(const QByteArray& from, const QByteArray& to, char letter)
{
    CopyProgress progress;
    progress.cancel = g_stopRequested;
    g_activeCopy = &progress;
    struct Forget {
        ~Forget() { g_activeCopy = nullptr; }
    } forget;
    TransferFailure failure = TransferFailure::Other;
    QEventLoop loop;
    std::unique_ptr<QThread> worker(QThread::create([&] { failure = CopyToPlayer(from, to, &progress); }));
    QObject::connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    QTimer tick;
    tick.setInterval(250);
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
        ProgressText = QStringLiteral("copying ") + kibText(progress.bytesCopied.load());
        ShowQueueProgress();
        if (PlayerDrive != letter)
            progress.cancel = true;
    });
    // However this ends, the worker is finished before what it uses goes away.
    struct Join {
        QThread* thread;
        CopyProgress& progress;
        ~Join()
        {
            if (thread->isRunning()) {
                progress.cancel = true;
                thread->wait();
            }
        }
    } join{worker.get(), progress};
    worker->start();
    tick.start();
    loop.exec();
    worker->wait();
    if (failure == TransferFailure::Stopped && PlayerDrive != letter)
        failure = TransferFailure::PlayerRemoved;
    return failure;
}

EntryResult transferOne(TVornicForm* form, const QString source)
{
    ShowQueueProgress();
    const char letter = PlayerDrive;
    const QString root = DriveRoot(letter);
    if (letter == 'Z' || root.isEmpty())
        return {TransferFailure::PlayerRemoved, false};  // nothing is written anywhere else
    const QString temporary = root + QStringLiteral("new_song.ogg");
    QString destination = TranscodeName(root, source);

    StatusLine1 = UiText[15] + DisplayPath(FileNamePart(source));
    StatusLine2 = RunStatusText(g_timeLeft, form->TransferQueue, form->QueueIndex, UiText[16]);
    form->PaintNow();
    DebugLog(DisplayPath(source) + QStringLiteral(" -> ") + DisplayPath(destination));

    TransferFailure failure = TransferFailure::None;
    if (IsCopiedUnchanged(source)) {
        ProgressText = QStringLiteral("copying");
        ShowQueueProgress();
        form->PaintNow();
        destination = root + PlayerSafeName(FileNamePart(source));
        const QByteArray target = NativePath(destination);
        if (g_copiedThisRun.contains(target)) {
            failure = TransferFailure::AlreadyOnPlayer;
        } else {
            failure = copyWhileResponsive(NativePath(source), target, letter);
            if (failure == TransferFailure::None)
                g_copiedThisRun.insert(target);
        }
    } else if (!CurrentMediaRunner()(source, destination, temporary)) {
        failure = LastMediaRunFailure();
        if (failure == TransferFailure::None)
            failure = TransferFailure::Other;
    }
    if (failure != TransferFailure::None && PlayerDrive != letter)
        failure = TransferFailure::PlayerRemoved;  // whatever the write said, the player went
    else if (failure != TransferFailure::None && g_stopRequested)
        failure = TransferFailure::Stopped;
    return {failure, true};
}

}  // namespace

void StopTransfer()
{
    TVornicForm* form = VornicForm;
    if (!form || !form->QueueBusy || g_stopRequested)
        return;
    g_stopRequested = true;
    DebugLog(QStringLiteral("Stop requested"));
    if (g_activeCopy)
        g_activeCopy->cancel = true;
    // A transcode under way, or being prepared, ends as a user abort: its partial file
    // is removed.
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
        g_results.clear();
        g_copiedThisRun.clear();
        g_stopRequested = false;
        g_timeLeft.startRun();
        setMediaRunProgressListener(onTranscodeProgress);
        struct Unlisten {
            ~Unlisten() { setMediaRunProgressListener(nullptr); }
        } unlisten;
        form->FileList->clearRows();
        form->FileList->setColumnCaption(0, QStringLiteral("Queue"));
        // The length is read afresh after each entry: drops during a transfer join in. Each
        // entry works on its own copy of the path, since a drop may grow the list meanwhile.
        for (form->QueueIndex = 0; form->QueueIndex < form->TransferQueue.size(); ++form->QueueIndex) {
            const QString source = form->TransferQueue.value(form->QueueIndex);
            EntryResult result{TransferFailure::Stopped, false};
            if (!g_stopRequested) {
                result = {TransferFailure::Other, true};
                g_timeLeft.startEntry(!IsCopiedUnchanged(source));
                try {
                    result = transferOne(form, source);
                } catch (...) {
                    // An entry that failed in an unexpected way counts as failed; the run goes on.
                }
                g_timeLeft.endEntry();
            }
            g_results.append(result);
            if (stopped(result)) {
                DebugLog(QStringLiteral("Stopped: ") + DisplayPath(source));
            } else if (failed(result)) {
                const QString reason = rowReason(result);
                DebugLog(QStringLiteral("Failed: ") + DisplayPath(source) + QStringLiteral(": ") + reason);
                failedLines.append(DisplayPath(FileNamePart(source)) + QStringLiteral(": ") + reason);
            }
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
