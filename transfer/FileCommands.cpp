#include "transfer/FileCommands.h"

#include "media/MediaRun.h"
#include "platform/DriveTable.h"
#include "platform/NativePath.h"
#include "transfer/TransferRun.h"
#include "view/DeviceListing.h"
#include "view/FileList.h"
#include "view/PlayerView.h"

#include <algorithm>
#include <unistd.h>

namespace {
// The names behind the selected rows, in row order, taken before anything is done: a
// playback pumps events, and a new listing may replace the rows and names meanwhile.
QList<QByteArray> selectedNames(PlayerView& view)
{
    QList<QByteArray> names;
    TFileList* list = view.fileList();
    const QList<QByteArray>& all = view.deviceFileNames();
    const int rows = std::min<int>(list->rowCount(), int(all.size()));
    for (int i = 0; i < rows; ++i) {
        if (list->isSelected(i))
            names.append(all.at(i));
    }
    return names;
}

// The raw path of a player file: the root's bytes plus the name's own bytes, so names
// that are not valid UTF-8 still reach the right file.
QByteArray nativePath(const QString& root, const QByteArray& name) { return NativePath(root) + name; }
}  // namespace

FileCommands::FileCommands(PlayerView& view, TransferRun& run, std::function<void(const QString&)> echo)
    : m_view(view), m_run(run), m_echo(std::move(echo))
{
}

// Nothing while a transfer runs; otherwise the action, then the player listed again unless
// the action's own transfer has just done so.
template <class Action>
void FileCommands::command(Action action)
{
    if (m_run.QueueBusy())
        return;
    const QString root = m_view.session().root();
    const bool listed = !root.isEmpty() && action(root);
    if (!listed)
        RefreshDeviceView(m_view, m_view.session().root());
}

void FileCommands::Delete1Click()
{
    command([this](const QString& root) {
        for (const QByteArray& name : selectedNames(m_view)) {
            m_echo(QStringLiteral("Delete ") + DisplayPath(PathFromNative(name)));
            ::unlink(nativePath(root, name).constData());  // the listing shows the outcome
        }
        return false;
    });
}

void FileCommands::ConvertKeepClick()
{
    command([this](const QString& root) {
        QStringList paths;
        for (const QByteArray& name : selectedNames(m_view)) {
            m_echo(QStringLiteral("Convert ") + DisplayPath(PathFromNative(name)));
            paths.append(PathFromNative(nativePath(root, name)));
        }
        if (paths.isEmpty())
            return false;
        m_run.Enqueue(paths);
        m_run.ProcessTransferQueue();  // ends by listing the player
        return true;
    });
}

void FileCommands::Play1Click()
{
    command([this](const QString& root) {
        // Drops and hand-overs while a playback's box is open wait for it to end.
        const TransferRun::Hold hold(m_run);
        const char letter = m_view.session().letter();
        for (const QByteArray& name : selectedNames(m_view)) {
            if (m_view.session().letter() != letter)
                break;  // the player went away or another was picked meanwhile
            const QString path = PathFromNative(nativePath(root, name));
            m_echo(QStringLiteral("Play ") + DisplayPath(path));
            RunMediaGraph(path, QString(), QStringLiteral("Play"));
        }
        return false;
    });
}
