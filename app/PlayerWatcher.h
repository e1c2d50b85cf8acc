#pragma once
// Finds the player, attaches it to the session and notices when it goes. There is no
// separate state variable: whether the drive poll (stateMachineTimer) runs *is* the
// state. Running = no player yet, and each tick attaches the first drive that was not
// there last time. Stopped = a player is attached, and the presence check watches for its
// letter disappearing. It also owns the player's safe removal. The window
// connects to its signals for what it shows: titles, the list, the tray, the picture.
#include <QObject>
#include <QString>

class DriveTable;
class PlayerRemoval;
class TVornicForm;
class QTimer;
class TransferRun;
class Translations;

class PlayerWatcher : public QObject {
    Q_OBJECT
public:
    // 'drives' is where it looks for players; 'translations' follows the attached player's
    // language, and the desktop's without one.
    PlayerWatcher(TVornicForm& view, DriveTable& drives, TransferRun& run, Translations& translations,
                  QObject* parent = nullptr);

    // At start-up: attaches the highest of D: to K: with the player's marker, or starts
    // polling for a new drive.
    void StartupPlayerScan();
    // A newly appeared letter since the last look, or 'Z'.
    char DetectNewDrive();
    // Takes 'letter' as the player: the session, its leftovers, its texts, its listing.
    void ActivatePlayerDrive(char letter);
    // A drive link was clicked: that letter becomes the player, as it is now.
    void pick(char letter);
    // The drive poll's tick (1000 ms while waiting) and the presence check's (900 ms).
    void stateMachineTimerTimer();
    void checkPresence();

    // Files were not taken as no player is attached: the top status line says so (until a
    // player is attached), the line that asked for a player moves below it.
    void ShowNoPlayerNotice(const QString& notice);

    // Polling for a new drive: no player is attached.
    bool waiting() const;
    // The drives seen at the last look, one bit per letter (A: = bit 0); 0 before the first.
    quint32 lastDriveMask() const { return m_lastDriveMask; }
    PlayerRemoval& removal() { return *m_removal; }
    QTimer* drivePoll() const { return m_drivePoll; }
    QTimer* presenceCheck() const { return m_presenceCheck; }

signals:
    // The player on 'letter' is attached and listed: found at start-up, or attached later
    // (a new drive, a drive link).
    void attached(char letter, bool atStartup);
    // The attached player's drive is gone without a removal.
    void lost();
    // The player was removed safely; the status lines say it may be unplugged.
    void removedSafely();
    // A language file of the player was loaded whole: UiText[0] is the window's title.
    void languageLoaded();

private:
    void enterNoPlayerState();
    void showWaitingStatus();
    void safelyRemoved();
    // Loads the texts of the player on 'letter' and shows Tunewell's own in its language.
    void loadPlayerLanguage(char letter);
    // Notes whether the attached player is a pinned folder with its marker.
    void noteMarker(char letter);
    // Whether the attached player is still there: its letter in 'mask', its root still the
    // volume attached, and a pinned folder that had its marker still holding it.
    bool playerPresent(quint32 mask) const;

    TVornicForm& m_view;
    DriveTable& m_drives;
    Translations& m_translations;
    PlayerRemoval* m_removal;     // a child
    QTimer* m_drivePoll;          // a child: stateMachineTimer
    QTimer* m_presenceCheck;      // a child
    quint32 m_lastDriveMask = 0;  // LastDriveMask
    // The attached player is a pinned folder that held "convert.dat" when it was attached:
    // it stays the player only while the file is there (a folder the player was mounted on
    // stays behind, empty, when the volume goes).
    bool m_pinnedMarker = false;
    // What the status lines say while no player is attached after a safe removal (or a
    // notice of files not taken).
    QString m_removedLine1, m_removedLine2;
};
