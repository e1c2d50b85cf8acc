#include "transfer/FileCommands.h"

#include "app/SharedState.h"
#include "app/VornicForm.h"
#include "platform/DriveTable.h"
#include "platform/NativePath.h"
#include "transfer/TransferQueue.h"
#include "view/DeviceListing.h"
#include "view/FileList.h"

#include <QFile>
#include <QPlainTextEdit>
#include <algorithm>
#include <unistd.h>

namespace {
// The names behind the selected rows, in row order, taken before anything is done: a
// playback pumps events, and a new listing may replace the rows and names meanwhile.
QList<QByteArray> selectedNames(TVornicForm* form)
{
    QList<QByteArray> names;
    const int rows = std::min<int>(form->FileList->rowCount(), int(form->DeviceFileNames.size()));
    for (int i = 0; i < rows; ++i) {
        if (form->FileList->isSelected(i))
            names.append(form->DeviceFileNames.at(i));
    }
    return names;
}

// The raw path of a player file: the root's bytes plus the name's own bytes, so names
// that are not valid UTF-8 still reach the right file.
QByteArray nativePath(const QString& root, const QByteArray& name)
{
    return NativePath(root) + name;
}

void echo(TVornicForm* form, const QString& line) { form->memo1->appendPlainText(line); }

// The frame of every command: nothing while a transfer runs; the action; the player
// listed again at the end, unless the action's own transfer run has just done so.
template <class Action>
void command(Action action)
{
    TVornicForm* form = VornicForm;
    if (!form || form->QueueBusy)
        return;
    const QString root = DriveRoot(PlayerDrive);
    const bool listed = !root.isEmpty() && action(form, root);
    if (!listed)
        RefreshDeviceView(DriveRoot(PlayerDrive));
}
}  // namespace

void Delete1Click()
{
    command([](TVornicForm* form, const QString& root) {
        for (const QByteArray& name : selectedNames(form)) {
            echo(form, QStringLiteral("Delete ") + DisplayPath(PathFromNative(name)));
            ::unlink(nativePath(root, name).constData());  // the listing shows the outcome
        }
        return false;
    });
}

void ConvertKeepClick()
{
    command([](TVornicForm* form, const QString& root) {
        for (const QByteArray& name : selectedNames(form)) {
            echo(form, QStringLiteral("Convert ") + DisplayPath(PathFromNative(name)));
            form->TransferQueue.append(PathFromNative(nativePath(root, name)));
        }
        if (form->TransferQueue.isEmpty())
            return false;
        ProcessTransferQueue();  // ends by listing the player
        return true;
    });
}

void Play1Click()
{
    command([](TVornicForm* form, const QString& root) {
        // Drops and hand-overs while a playback's box is open wait for it to end.
        const TransferHold hold;
        const char letter = PlayerDrive;
        for (const QByteArray& name : selectedNames(form)) {
            if (PlayerDrive != letter)
                break;  // the player went away or another was picked meanwhile
            const QString path = PathFromNative(nativePath(root, name));
            echo(form, QStringLiteral("Play ") + DisplayPath(path));
            CurrentMediaRunner()(path, QString(), QStringLiteral("Play"));
        }
        return false;
    });
}
