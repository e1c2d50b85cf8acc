#pragma once
// Player discovery and loss. There is no separate state variable: whether
// VornicForm->stateMachineTimer is active *is* the state. Active = no player yet, and each
// tick attaches the first drive that was not there last time. Stopped = a player is
// attached, and Timer1 watches for its letter disappearing.
class QObject;
class QString;

void StartupPlayerScan();            // called at the end of FormCreate
char DetectNewDrive();               // a newly appeared letter, or 'Z'
void ActivatePlayerDrive(char letter);
void stateMachineTimerTimer();       // poll tick, 1000 ms while waiting
void Timer1Timer();                  // housekeeping tick, 900 ms
void selectDriveClick(QObject* sender);  // a drive link was clicked
// The player was removed safely: the window goes to its no-player state (without hiding
// in the tray: the user is looking at it) and, until a player is attached, its status
// lines read 'line1' and 'line2' instead of asking for one.
void PlayerSafelyRemoved(const QString& line1, const QString& line2);
// Files were not taken as no player is attached: the top status line says so (until a
// player is attached), the line that asked for a player moves below it.
void ShowNoPlayerNotice(const QString& notice);

// Removes what transfers that ended without finishing (a kill, a crash, an unplug) left
// at the player's root; a file a live transfer is writing stays. Logs each one removed.
void RemovePlayerLeftovers(char letter);

// Loads the player's texts: its root "convert.dat", or "programs/convert.dat" when the
// first cannot be read.
void LoadPlayerLanguage(char letter);
