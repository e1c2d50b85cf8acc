#pragma once
// A transfer run: the files dropped on the window go to the player one entry each, copied
// as they are (".ogg", ".lrc") or transcoded to Ogg Vorbis. The run keeps its queue, starts
// entries in queue order as far as its limits allow (several transcodes at once, one copy
// at a time), and tells through its signals how each entry goes, what the status lines
// should say, and what the pass did once it has ended. Files dropped meanwhile join the
// run. It draws, lists and shows nothing itself: the window's presenter does.
//
// The window owns one run. Everything here happens on the window's thread, and nothing here
// waits: a run is Idle or Running (a pass under way). Adding files enqueues them and
// schedules a step from the event loop; a step starts what may start, and each job's end
// records its outcome and schedules the next step. Once nothing runs or waits, the pass
// ends with finished(), which carries what the pass did, and the run is Idle again.
#include "platform/TransferFailure.h"
#include "transfer/PlayerPlaylist.h"
#include "transfer/RunTimeLeft.h"
#include "media/SourceRecord.h"
#include "view/QueueRows.h"

#include <QElapsedTimer>
#include <QList>
#include <QMetaType>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QTimer>

#include <deque>
#include <map>
#include <set>
#include <memory>
#include <thread>
#include <vector>

class CopyJob;
class DebugLog;
class SerialWorker;
class WorkerCall;
class DurationProbe;
class FolderScan;
struct FolderIntake;
class PlayerRoot;
class PlayerSongs;
struct LandingSource;
class PlayerSession;
class TransferJobFactory;
namespace media {
class MediaJob;
}

// How many transcodes a run may have going at once: TUNEWELL_JOBS (1 to 8) when set, else
// the cores this process may use, at most 8. With one, entries go strictly one after the
// other; with more, each entry's log lines start "[k] ".
int TransferJobLimit();

// What a pass did, in a few words: "12 files on the player, 3 already there, 1 failed";
// parts that count nothing are left out.
QString RunSummaryText(qsizetype written, qsizetype skipped, qsizetype failed, qsizetype stopped);
// The same summary in English, for the diagnostic log.
QString RunSummaryLogText(qsizetype written, qsizetype skipped, qsizetype failed, qsizetype stopped);

// What a pass did, told once it has ended.
struct TransferOutcome {
    struct Failed {
        QString name;    // the source's file name, as shown
        QString reason;  // as its row showed it
    };
    QString summary;          // RunSummaryText's words
    QList<Failed> failures;   // the files that did not reach the player, in queue order
    QStringList notices;      // told during the pass but kept for its end ("no music in...")
    qsizetype notMusic = 0;   // files of the pass's folders skipped as not music

    // The failure box's short text: "3 of the files did not reach the player:".
    QString failureHeading() const;
    // Its lines: "name: reason" each, then a line with the not-music count, if any.
    QStringList failureLines() const;
};
Q_DECLARE_METATYPE(TransferOutcome)

class TransferRun : public QObject {
    Q_OBJECT
public:
    // Jobs come from a MediaJobFactory over GStreamer until another factory is set. The
    // run and its jobs write their lines to 'log', which outlives the run.
    TransferRun(PlayerSession& session, DebugLog& log, QObject* parent = nullptr);
    ~TransferRun() override;

    void setJobFactory(std::unique_ptr<TransferJobFactory> jobs);
    TransferJobFactory& jobFactory() { return *m_jobs; }
    // The sources' identity records the probe has worked out.
    media::SourceRecords& sourceRecords() { return *m_records; }

    // Dropped or handed-over paths (folders stand for the music in them). Without a player
    // they are not taken. Otherwise they join the running pass, or start one.
    void WMDropFiles(const QStringList& paths);
    // Tells that 'paths' were not taken, since no player is attached: in the log, and to
    // the window through notTaken().
    void TellNotTaken(const QStringList& paths);
    // A line the status panel shows on top while the pass runs, the pass's own progress
    // below it (a removal that waits for the pass says so there); empty for none.
    void SetStatusNote(const QString& note);
    // Puts paths at the end of the queue as they are, without starting anything.
    void Enqueue(const QStringList& paths);
    // Starts a pass over the queue and returns; the pass works through it until nothing is
    // left, then emits playerChanged() and finished(). Nothing while a pass is
    // already going.
    void ProcessTransferQueue();
    // Ends the pass: entries under way end as a user abort and leave nothing on the player;
    // entries not started read "Stopped". Nothing while no pass runs.
    void StopTransfer();
    // Brings the rows of the entries under way up to date; nothing while no pass runs.
    void ShowQueueProgress();

    // The paths of the running pass, in queue order; empty while none runs.
    const QStringList& TransferQueue() const { return m_queue; }
    bool QueueBusy() const { return m_state != State::Idle; }
    // Nothing of a pass runs or waits: no pass, no walk of a dropped folder, nothing queued.
    bool Idle() const { return m_state == State::Idle && m_queue.isEmpty() && m_scans.empty(); }
    // The entry started last.
    int QueueIndex() const { return m_index; }
    // Why entry 'index' of the running or last pass did not reach the player (None if it
    // did, or has not ended).
    TransferFailure QueueEntryFailure(int index) const;
    // The transcodes of the pass that have started and not yet ended, in queue order.
    std::vector<media::MediaJob*> RunningMediaJobs() const;

    // Held while something must not see a new pass start (a playback, a safe removal that
    // waits for the pass): drops meanwhile wait in the queue and start when the last hold
    // is let go.
    class Hold {
    public:
        explicit Hold(TransferRun& run);
        ~Hold();
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

    private:
        QPointer<TransferRun> m_run;
    };

signals:
    // A pass has ended and the run is idle: what the pass did, also when all went well.
    // The window tells it (ShowTransferOutcome).
    void finished(const TransferOutcome& outcome);
    // The pass has ended and may have changed what the player at 'root' holds: it is to
    // be listed again (which puts back the idle status lines). Just before finished().
    void playerChanged(const QString& root);
    // What the two status lines should say now, while a pass runs.
    void statusLines(const QString& first, const QString& second);
    // Something to tell the user that holds up nothing: a dropped folder without music, a
    // playlist's notice, when no pass keeps it for its end (TransferOutcome::notices).
    void notice(const QString& text);
    // The rows of the entries under way have been told how far they are: the list may be
    // drawn now.
    void progressShown();
    // The rows of a pass, drawn by QueueRows: a pass begins (no rows yet), an entry joins
    // its queue, an entry under way shows how far it is, an entry has ended.
    void passStarted();
    void entryQueued(int index, const QString& source);
    void entryProgress(int index, const QString& figure);
    // 'size': what was written to the player, for an entry that reached it.
    void entryEnded(int index, QueueRows::Outcome outcome, const QString& size, const QString& reason);
    // Entry 'index' waits, since another program still writes its source.
    void entryWaiting(int index);
    // Files dropped or handed over were not taken, as no player is attached; 'text' says so.
    void notTaken(const QString& text);

private:
    struct Entry;
    enum class State { Idle, Running };
    Entry& entryAt(int index);
    Entry& markRunning(int index);
    bool anythingRunning() const;
    bool copiesUnderWay() const;
    QString logPrefix(int index) const;
    void startWaitingEntries();
    // Puts paths at the end of the queue; a running pass shows a row for each.
    void append(const QStringList& paths);
    QString figureOf(const Entry& e) const;
    // Asks for a step from the event loop; several asks before it runs make one step.
    void schedule();
    // Starts what may start, and ends the pass once nothing runs or waits.
    void step();
    void endPass();
    void startEntry(int index);
    void planAgain(int index);
    // 'showProgress' false leaves the other rows for the caller to bring up to date.
    void finishEntry(int index, TransferFailure failure, bool started, bool showProgress = true);
    void copyEnded(int index, TransferFailure failure);
    void leaveCopyLine(int index);
    bool copyLineHasRoom() const;
    void showStarted(int index);
    void showAnotherRunning();
    bool entryCopiedAsItIs(int index);
    void flushCopiedFolders();
    void flushEnded(const std::vector<TransferFailure>& outcome);
    void tick();
    void refreshProgress();
    std::optional<double> queuedDuration(const QString& path);
    DurationProbe& probe();
    bool decide(int index);
    // Whether entry 'index' may be taken: Free once nothing else was found writing its
    // source a moment ago, Wait while that is being found out or a writer keeps it,
    // GiveUp once it has waited too long.
    enum class Writer { Free, Wait, GiveUp };
    Writer writerState(int index);
    void checkWriters(int first);
    void writersChecked(unsigned pass, const std::vector<int>& entries, const std::vector<char>& written);
    // Whether a source goes as it is (IsCopiedAsItIs), read once per pass.
    bool copiedAsItIs(const QString& source);
    int lyricsPartner(int index);
    bool awaitsItsSong(int index);
    bool songDidNotArrive(int index);
    QStringList songsBeside(const QString& lyrics);
    bool findLyricsSong(const QString& lyrics, const PlayerSongs& songs, LandingSource& from);
    // Where an entry about to start was taken from.
    enum class Turn { Queue, PlanAgain, Waited };
    void takeTurn(Turn turn);
    // Decides entry 'index' and starts it, or ends it at once (a skip, a full player);
    // false when it has to wait. 'turn': where it was taken from.
    bool launch(int index, Turn turn);
    PlayerSongs* playerSongs(const QString& root);
    void indexRead(const std::shared_ptr<PlayerSongs>& songs);
    void take(const FolderIntake& found);
    void scanEnded();
    void forgetUnclaimedCounts();
    void setLines(const QString& first, const QString& second);
    void tellStatus();
    // The root of 'letter' held open for this pass (see PlayerSession::openRoot); null when
    // the player there is not the one attached.
    std::shared_ptr<const PlayerRoot> rootFor(char letter);
    // Dropped playlists (PassPlaylists.cpp): told and kept for the end of the pass their
    // songs join, then written to the player before the pass ends.
    void takePlaylists(const FolderIntake& intake, bool wait);
    bool playlistsPending();
    QList<PlaylistSong> playlistOnPlayer(const PassPlaylist& playlist, const QString& root,
                                         const QHash<QString, int>& firstEntry) const;

    PlayerSession& m_session;
    DebugLog& m_log;
    std::unique_ptr<TransferJobFactory> m_jobs;

    QStringList m_queue;
    QStringList m_afterStop;  // dropped after a Stop, for the next pass
    // Drops that hold folders, walked one after the other on a worker thread; the first
    // one walks, the rest wait their turn, so the queue keeps the order of the drops.
    std::deque<std::unique_ptr<FolderScan>> m_scans;
    QStringList m_notices;  // told once the pass has ended, so no box holds it up
    qsizetype m_skipped = 0;  // files left out of this pass's folders as not music
    qsizetype m_skippedWaiting = 0;  // the same for files waiting for the next pass
    State m_state = State::Idle;
    bool m_stepScheduled = false;
    int m_index = 0;
    int m_shown = -1;  // the entry the status lines tell of, once one has started

    QString m_statusNote;
    QString m_lines[2];  // the pass's own status lines (a note goes above the first)
    std::vector<int> m_unflushed;  // copies that wait for their folder's flush
    QElapsedTimer m_unflushedSince;
    QHash<QString, int> m_songsByStem;  // the queue's songs by folder and stem (lyricsPartner)
    qsizetype m_songsIndexed = 0;
    QHash<QString, QHash<QString, QStringList>> m_songsInFolder;  // songsBeside's listings: folder -> stem -> songs
    // Lyrics that wait aside for their song in the pass to end (awaitsItsSong).
    std::set<int> m_awaitingSong;
    QHash<QString, bool> m_asItIs;  // copiedAsItIs's answers in this pass
    std::deque<Entry> m_entries;  // a deque: entries keep their place while more are added
    int m_jobLimit = 1;
    // The entries under way, and those whose plan holds space on a player; in queue order,
    // so no step has to look through the whole pass.
    std::set<int> m_running;
    std::set<int> m_reserving;
    std::set<int> m_planAgain;  // to be decided again: their sources changed after their plans
    int m_transcoding = 0;  // transcodes under way
    // The copies on the worker, in the order it takes them (not those that wait for their
    // group's flush).
    std::deque<int> m_copyLine;
    std::uint64_t m_copyLineBytes = 0;  // their sizes
    int m_next = 0;  // the first entry not started
    bool m_stopRequested = false;
    int m_holds = 0;
    QTimer m_tick;
    // Jobs that have ended go at the next step, once the call that ended them has returned.
    std::vector<std::unique_ptr<media::MediaJob>> m_endedJobs;
    std::vector<std::unique_ptr<CopyJob>> m_endedCopies;
    std::unique_ptr<WorkerCall> m_flushing;  // the group of copies being flushed and named
    std::vector<int> m_flushGroup;           // its entries
    std::unique_ptr<WorkerCall> m_endedFlush;
    // Whether other programs still write the sources next in turn, found out on a thread
    // of its own (an open may wait on a slow device); one check at a time.
    std::shared_ptr<SerialWorker> m_writerWorker;
    std::unique_ptr<WorkerCall> m_checkingWriters;
    std::unique_ptr<WorkerCall> m_endedCheck;
    QTimer m_writerRecheck;  // the next look at a source still being written
    unsigned m_pass = 0;     // counts the passes, so a check's answer finds its own

    // The players' roots this pass writes through, opened at their first entry and let go
    // at its end (a root held open keeps its volume from being unmounted).
    std::map<char, std::shared_ptr<const PlayerRoot>> m_roots;

    // The identity records of the sources, worked out by the probe's workers (which may
    // outlive the run) and looked up by the media jobs.
    std::shared_ptr<media::SourceRecords> m_records = std::make_shared<media::SourceRecords>();
    QPointer<DurationProbe> m_probe;
    // The players' files by root, brought up to date once a pass on a thread of their own
    // (a full player's headers take a while to read); an index being read is not here.
    std::vector<std::shared_ptr<PlayerSongs>> m_players;
    QSet<QString> m_playersListed;  // the roots listed in this pass
    std::thread m_indexing;         // reads one player's index; joined when it has ended
    RunTimeLeft m_timeLeft;
    std::vector<PassPlaylist> m_playlists;         // written once this pass's songs have ended
    std::vector<PassPlaylist> m_playlistsWaiting;  // for the next pass (as m_afterStop)
    std::unique_ptr<WorkerCall> m_playlistWrite;   // the playlists being written
};
