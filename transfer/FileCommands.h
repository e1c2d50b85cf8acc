#pragma once
// The list's menu commands on the selected player files: convert, delete and play. None
// of them acts while a transfer runs, and each leaves the player listed afresh.
#include "transfer/TransferRun.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class PlayerView;

namespace media {
class PlayJob;
}

class FileCommands {
public:
    // 'echo' gets one line per file acted on ("Delete a.ogg").
    FileCommands(PlayerView& view, TransferRun& run, std::function<void(const QString&)> echo);
    ~FileCommands();  // a playback still going stops

    void ConvertKeepClick();  // transfers the selected files again (a transcode leaves the original)
    void Delete1Click();      // removes the selected files from the player
    // Plays the selected files one after another, each until its job is stopped (the
    // window stops it once its box is closed). Nothing while a playback goes on.
    void Play1Click();
    bool playing() const { return m_playing != nullptr; }
    // Called with each playback as it is made, before it starts, so that whoever shows it
    // connects to its signals (its box, and why it cannot play).
    void setPlayWatcher(std::function<void(media::PlayJob&)> watcher) { m_playWatcher = std::move(watcher); }

private:
    template <class Action>
    void command(Action action);
    void playNext();

    PlayerView& m_view;
    TransferRun& m_run;
    std::function<void(const QString&)> m_echo;
    // The playback under way: the files still to play, the player they are on, and a hold
    // on the run, so that drops and hand-overs meanwhile wait for it to end. The job is
    // declared last: it stops before the hold goes.
    QStringList m_playList;
    char m_playLetter = 'Z';
    std::optional<TransferRun::Hold> m_playHold;
    std::function<void(media::PlayJob&)> m_playWatcher;
    std::unique_ptr<media::PlayJob> m_endedPlay;  // the last playback that ended
    std::unique_ptr<media::PlayJob> m_playing;
};
