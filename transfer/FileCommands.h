#pragma once
// The list's menu commands on the selected player files: convert, delete and play. None
// of them acts while a transfer runs, and each leaves the player listed afresh.
#include <QString>
#include <functional>

class PlayerView;
class TransferRun;

class FileCommands {
public:
    // 'echo' gets one line per file acted on ("Delete a.ogg").
    FileCommands(PlayerView& view, TransferRun& run, std::function<void(const QString&)> echo);

    void ConvertKeepClick();  // transfers the selected files again (a transcode leaves the original)
    void Delete1Click();      // removes the selected files from the player
    void Play1Click();        // plays the selected files one after another

private:
    template <class Action>
    void command(Action action);

    PlayerView& m_view;
    TransferRun& m_run;
    std::function<void(const QString&)> m_echo;
};
