// The playlists of a transfer pass: what reading them told is logged and kept for the
// pass's end, and once all their songs have ended, each is written to the player with the
// names its songs have there, on the copy worker, before the pass ends.
#include "transfer/TransferRun.h"
#include "transfer/TransferEntry.h"

#include "core/DebugLog.h"
#include "core/SerialWorker.h"
#include "platform/NativePath.h"
#include "player/FileHelpers.h"
#include "player/PlayerSession.h"
#include "transfer/FolderIntake.h"
#include "transfer/PlayerPlaylist.h"
#include "transfer/TransferJobs.h"

#include <QCoreApplication>
#include <QTimer>

#include <memory>
#include <utility>

void TransferRun::takePlaylists(const FolderIntake& intake, bool wait)
{
    for (const DroppedPlaylist& playlist : intake.playlists) {
        m_log.write(playlist.logText());
        if (const QString notice = playlist.notice(); !notice.isEmpty()) {
            // Kept for the end of the pass its songs start or join; with none to start,
            // told at once.
            if (QueueBusy() || !intake.files.isEmpty() || !m_queue.isEmpty())
                m_notices.append(notice);
            else
                emit this->notice(notice);
        }
        if (!playlist.songs.isEmpty())
            (wait ? m_playlistsWaiting : m_playlists).push_back({playlist.path, playlist.songs});
    }
}

// The songs of 'playlist' as the player at 'root' holds them after this pass: each the
// file its entry wrote or found there already, in the playlist's order. Songs that did not
// reach that player are left out.
QList<PlaylistSong> TransferRun::playlistOnPlayer(const PassPlaylist& playlist, const QString& root,
                                                  const QHash<QString, int>& firstEntry) const
{
    QList<PlaylistSong> songs;
    for (const QString& source : playlist.songs) {
        const int index = firstEntry.value(source, -1);
        if (index < 0 || index >= int(m_entries.size()))
            continue;
        const Entry& e = m_entries[std::size_t(index)];
        const bool there = e.state == EntryState::Done && e.started
                           && (e.skipped || (e.failure == TransferFailure::None
                                             && (e.plan == Plan::Write || e.plan == Plan::Replace)));
        const qsizetype slash = e.target.lastIndexOf(QLatin1Char('/'));
        if (!there || slash < 0 || e.target.left(slash + 1) != root)
            continue;
        PlaylistSong song;
        song.name = e.target.mid(slash + 1);
        if (e.song) {
            song.seconds = e.song->seconds;
            song.artist = e.song->artist;
            song.title = e.song->title;
        }
        songs.append(song);
    }
    return songs;
}

// Called once nothing of the pass runs or waits: starts writing the pass's playlists, if
// any. True while they are being written; their end brings the pass back to its step.
bool TransferRun::playlistsPending()
{
    if (m_playlistWrite)
        return true;
    if (m_playlists.empty())
        return false;
    const std::vector<PassPlaylist> playlists = std::exchange(m_playlists, {});
    const DebugLogPrefix runWide(m_log, QString());
    if (m_stopRequested) {
        m_log.write(QStringLiteral("Stopped: %1 playlist(s) not written").arg(playlists.size()));
        return false;
    }
    QString root = m_session.root();
    if (root.isEmpty()) {
        m_log.write(QStringLiteral("No player: %1 playlist(s) not written").arg(playlists.size()));
        return false;
    }
    if (!root.endsWith(QLatin1Char('/')))
        root += QLatin1Char('/');
    // Each source's first entry: a later one of the same source was a skip of it.
    QHash<QString, int> firstEntry;
    for (int i = int(m_queue.size()) - 1; i >= 0; --i)
        firstEntry.insert(m_queue.at(i), i);
    struct Work {
        QString source;
        QByteArray text;
        PlaylistWriteOutcome outcome;
    };
    auto work = std::make_shared<std::vector<Work>>();
    for (const PassPlaylist& playlist : playlists) {
        const QList<PlaylistSong> songs = playlistOnPlayer(playlist, root, firstEntry);
        if (songs.isEmpty()) {
            m_log.write(QStringLiteral("Playlist not written, none of its songs is on the player: ") + DisplayPath(playlist.path));
            continue;
        }
        work->push_back({playlist.path, PlayerPlaylistText(playlist.path, songs), {}});
    }
    if (work->empty())
        return false;
    m_playlistWrite = std::make_unique<WorkerCall>(m_jobs->copyWorker());
    m_playlistWrite->start(
        [work, root] {
            for (Work& w : *work)
                w.outcome = WritePlayerPlaylist(root, w.source, w.text);
        },
        [this, work] {
            const DebugLogPrefix runWide(m_log, QString());
            for (const Work& w : *work) {
                using Result = PlaylistWriteOutcome::Result;
                const QString target = DisplayPath(w.outcome.path);
                switch (w.outcome.result) {
                case Result::Written: m_log.write(QStringLiteral("Playlist written: ") + target); break;
                case Result::Updated: m_log.write(QStringLiteral("Playlist brought up to date: ") + target); break;
                case Result::Unchanged: m_log.write(QStringLiteral("Playlist unchanged: ") + target); break;
                case Result::Failed:
                    m_log.write(QStringLiteral("Playlist not written: ") + target + QStringLiteral(": ")
                                + QString::fromUtf8(TransferFailureSource(w.outcome.failure)));
                    m_notices.append(QCoreApplication::translate("Playlists", "The playlist %1 could not be written to the player: %2")
                                         .arg(IsolatedPath(FileNamePart(w.source)), TransferFailureText(w.outcome.failure)));
                    break;
                }
            }
            // Let go from the event loop: this is its own end.
            QTimer::singleShot(0, this, [ended = std::shared_ptr<WorkerCall>(std::move(m_playlistWrite))] {});
            schedule();
        });
    return true;
}
