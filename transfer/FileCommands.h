#pragma once
// The list's menu commands on the selected player files: convert, delete and play. None
// of them acts while a transfer runs, and each ends by asking for the player to be listed
// afresh (playerChanged). They act on the attached player's root and on the raw names they
// are given, and tell what they did through signals; the window shows it.
#include "media/PlayJob.h"
#include "transfer/TransferRun.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class DebugLog;
class PlayerSession;

class FileCommands : public QObject {
    Q_OBJECT
public:
    // 'selected' gives the raw names of the player's files the user has selected, in row
    // order; they are taken before anything is done. The commands and their playbacks
    // write their lines to 'log'.
    FileCommands(PlayerSession& session, TransferRun& run, DebugLog& log,
                 std::function<QList<QByteArray>()> selected, QObject* parent = nullptr);
    ~FileCommands() override;  // a playback still going stops

    void ConvertKeepClick();  // transfers the selected files again (a transcode leaves the original)
    void Delete1Click();      // removes the selected files from the player
    // Plays the selected files one after another, each until its job is stopped (the
    // window stops it once its box is closed). Nothing while a playback goes on.
    void Play1Click();
    bool playing() const { return m_playing != nullptr; }

signals:
    // One line per file acted on ("Delete a.ogg"), for the echo of the window.
    void echo(const QString& line);
    // What the player at 'root' holds may have changed: it is to be listed again.
    void playerChanged(const QString& root);
    // Files the player refused to delete: what the status lines say of them, told once
    // the player is listed again.
    void deleteRefused(const QString& first, const QString& second);
    // Each playback as it is made, before it starts, so that whoever shows it connects to
    // its signals (its box, and why it cannot play). Connect directly: it is not to be
    // queued, since the playback may end before a queued call would run.
    void playbackMade(media::PlayJob& job);

private:
    template <class Action>
    void command(Action action);
    void playNext();

    PlayerSession& m_session;
    TransferRun& m_run;
    DebugLog& m_log;
    std::function<QList<QByteArray>()> m_selected;
    // The playback under way: the files still to play, the player they are on, and a hold
    // on the run, so that drops and hand-overs meanwhile wait for it to end. The job is
    // declared last: it stops before the hold goes.
    QStringList m_playList;
    char m_playLetter = 'Z';
    std::optional<TransferRun::Hold> m_playHold;
    std::unique_ptr<media::PlayJob> m_endedPlay;  // the last playback that ended
    std::unique_ptr<media::PlayJob> m_playing;
};
