#include "transfer/TransferQueue.h"
#include "transfer/PlayerFileName.h"

#include "app/DebugLog.h"
#include "app/SharedState.h"
#include "app/VornicForm.h"
#include "media/MediaRun.h"
#include "platform/DriveTable.h"
#include "platform/FileOps.h"
#include "player/FileHelpers.h"
#include "player/UiText.h"
#include "view/DeviceListing.h"
#include "view/FileList.h"

#include <QFile>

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
    const QByteArray ext = LowerExtension(QFile::encodeName(source.mid(source.lastIndexOf(QLatin1Char('/')) + 1)));
    return ext == ".ogg" || ext == ".lrc";
}

void WMDropFiles(const QStringList& paths)
{
    TVornicForm* form = VornicForm;
    if (!form || PlayerDrive == 'Z')
        return;  // no player: the drop is ignored
    form->TransferQueue.append(paths);
    if (!form->QueueBusy)
        ProcessTransferQueue();
}

void ShowQueueProgress()
{
    TVornicForm* form = VornicForm;
    if (!form || !form->QueueBusy)
        return;
    TFileList* list = form->FileList;
    list->setViewStyle(TFileList::vsReport);
    const QStringList& queue = form->TransferQueue;
    for (int i = 0; i < queue.size(); ++i) {
        const int row = i < list->rowCount() ? i : list->addRow();
        list->setCaption(row, queue.at(i));
        if (i > form->QueueIndex) {
            list->setSubItem(row, 0, QStringLiteral("?"));
            list->setSubItem(row, 1, QStringLiteral("Queued..."));
        } else if (i == form->QueueIndex) {
            list->setSubItem(row, 0, ProgressText);
            list->setSubItem(row, 1, QStringLiteral("Transcoding..."));
        } else {
            list->setSubItem(row, 0, QStringLiteral("OK"));
            list->setSubItem(row, 1, QStringLiteral("OK"));
        }
    }
    list->update();
}

namespace {
void transferOne(TVornicForm* form, const QString& source)
{
    ShowQueueProgress();
    const char letter = PlayerDrive;
    const QString root = DriveRoot(letter);
    if (letter == 'Z' || root.isEmpty())
        return;  // the player is gone: nothing is written anywhere else
    const QString temporary = root + QStringLiteral("new_song.ogg");
    QString destination = TranscodeName(root, source);

    StatusLine1 = UiText[15] + FileNamePart(source);
    StatusLine2 = UiText[16];
    form->PaintNow();
    DebugLog(source + QStringLiteral(" -> ") + destination);

    if (IsCopiedUnchanged(source)) {
        ProgressText = QStringLiteral("copying");
        ShowQueueProgress();
        destination = root + FileNamePart(source);
        CopyFileAtomic(source, destination);  // the listing afterwards shows the outcome
    } else {
        CurrentMediaRunner()(source, destination, temporary);
    }
}
}  // namespace

void ProcessTransferQueue()
{
    TVornicForm* form = VornicForm;
    if (!form)
        return;
    {
        RunGuard run(form);
        form->FileList->clearRows();
        form->FileList->setColumnCaption(0, QStringLiteral("Queue"));
        // The length is read afresh after each entry: drops during a transcode join in.
        for (form->QueueIndex = 0; form->QueueIndex < form->TransferQueue.size(); ++form->QueueIndex) {
            try {
                transferOne(form, form->TransferQueue.at(form->QueueIndex));
            } catch (...) {
                // An entry that failed in an unexpected way counts as done; the run goes on.
            }
        }
    }
    // Lists the player again; this also puts back the idle status lines and repaints.
    RefreshDeviceView(DriveRoot(PlayerDrive));
}
