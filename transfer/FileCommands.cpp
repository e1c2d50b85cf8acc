#include "transfer/FileCommands.h"

#include "core/CountedText.h"
#include "core/DebugLog.h"
#include "media/PlayJob.h"
#include "platform/DriveTable.h"
#include "platform/NativePath.h"
#include "transfer/TransferJobs.h"
#include "transfer/TransferRun.h"
#include "player/PlayerSession.h"

#include <QCoreApplication>

#include <algorithm>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// The raw path of a player file: the root's bytes plus the name's own bytes, so names
// that are not valid UTF-8 still reach the right file.
QByteArray nativePath(const QString& root, const QByteArray& name) { return NativePath(root) + name; }

// Why the player refused to delete a file (errno 'err'): None when the file was gone
// already, "Player was removed" when its folder went with it.
TransferFailure DeleteFailure(const QString& root, int err)
{
    struct stat st {};
    if (::stat(NativePath(root).constData(), &st) != 0)
        return TransferFailure::PlayerRemoved;
    if (err == ENOENT)
        return TransferFailure::None;
    return FailureFromWriteError(err);
}

QString deleteText(const char* text) { return QCoreApplication::translate("FileCommands", text); }
}  // namespace

FileCommands::FileCommands(PlayerSession& session, TransferRun& run, DebugLog& log,
                           std::function<QList<QByteArray>()> selected, QObject* parent)
    : QObject(parent), m_session(session), m_run(run), m_log(log), m_selected(std::move(selected))
{
}

FileCommands::~FileCommands() = default;

// Nothing while a transfer runs; otherwise the action, then the player listed again unless
// the action's own transfer has just done so.
template <class Action>
void FileCommands::command(Action action)
{
    if (m_run.QueueBusy())
        return;
    const QString root = m_session.root();
    const bool listed = !root.isEmpty() && action(root);
    if (!listed)
        emit playerChanged(m_session.root());
}

void FileCommands::Delete1Click()
{
    command([this](const QString& root) {
        QStringList failedNames;
        QStringList reasons;  // each told once, in the order met
        for (const QByteArray& name : m_selected()) {
            const QString shown = DisplayPath(PathFromNative(name));
            emit echo(QStringLiteral("Delete ") + shown);
            const QByteArray path = nativePath(root, name);
            if (::unlink(path.constData()) == 0)
                continue;
            const TransferFailure why = DeleteFailure(root, errno);
            if (why == TransferFailure::None)
                continue;  // gone already: what was asked for
            // A refusal of no known kind is told as one: "Could not be converted" would mislead.
            const char* source = why == TransferFailure::Other
                ? QT_TRANSLATE_NOOP("FileCommands", "The player refused the change")
                : TransferFailureSource(why);
            m_log.write(QStringLiteral("Could not delete %1: %2").arg(shown, QLatin1String(source)));
            failedNames.append(PathFromNative(name));
            const QString reason = why == TransferFailure::Other ? deleteText(source) : TransferFailureText(why);
            if (!reasons.contains(reason))
                reasons.append(reason);
        }
        emit playerChanged(root);
        // What stayed on the player, and why, in the status lines (where a screen reader
        // hears it too); the listing still shows those files.
        if (!failedNames.isEmpty()) {
            const QString first = failedNames.size() == 1
                ? deleteText(QT_TRANSLATE_NOOP("FileCommands", "Could not delete %1.")).arg(IsolatedPath(failedNames.first()))
                : CountedText("FileCommands", QT_TRANSLATE_N_NOOP("FileCommands", "Could not delete %n file(s)."),
                              failedNames.size());
            emit deleteRefused(first, reasons.join(QStringLiteral("; ")));
        }
        return true;
    });
}

void FileCommands::ConvertKeepClick()
{
    command([this](const QString& root) {
        QStringList paths;
        for (const QByteArray& name : m_selected()) {
            emit echo(QStringLiteral("Convert ") + DisplayPath(PathFromNative(name)));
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
    if (m_playing)
        return;
    command([this](const QString& root) {
        for (const QByteArray& name : m_selected())
            m_playList.append(PathFromNative(nativePath(root, name)));
        if (m_playList.isEmpty())
            return false;
        m_playHold.emplace(m_run);
        m_playLetter = m_session.letter();
        playNext();
        return true;  // listed once the last playback has ended
    });
}

// Plays the next file of the list; once none is left (or the player went away or another
// was picked meanwhile), lets go of the run and lists the player again.
void FileCommands::playNext()
{
    // The job that ended is kept until the next one ends (or the commands go): this runs
    // inside its own signal.
    if (m_playing)
        m_endedPlay = std::move(m_playing);
    if (m_playList.isEmpty() || m_session.letter() != m_playLetter) {
        m_playList.clear();
        m_playHold.reset();
        emit playerChanged(DriveRoot(m_session.drives(), m_session.letter()));
        return;
    }
    const QString path = m_playList.takeFirst();
    emit echo(QStringLiteral("Play ") + DisplayPath(path));
    m_playing = std::make_unique<media::PlayJob>(path, m_run.jobFactory().mediaRuntime(), m_log);
    QObject::connect(m_playing.get(), &media::PlayJob::ended, m_playing.get(), [this] { playNext(); });
    emit playbackMade(*m_playing);
    m_playing->start();
}
