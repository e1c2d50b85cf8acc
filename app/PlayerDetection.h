#pragma once
// Finding the player: the start-up scan, the poll for a new drive, the drive links and
// the housekeeping tick that notices the player going away.
//
// Two states, told apart by the poll timer (VornicForm->stateMachineTimer): waiting
// (running; each tick takes the first drive that newly appeared) and attached (stopped;
// each Timer1 tick checks that the player's letter is still there).
class QObject;

void StartupPlayerScan();            // the last step of FormCreate
char DetectNewDrive();               // a newly appeared letter, or 'Z'
void ActivatePlayerDrive(char letter);
void stateMachineTimerTimer();       // poll tick, 1000 ms while waiting
void Timer1Timer();                  // housekeeping tick, 900 ms
void selectDriveClick(QObject* sender);  // a drive link was clicked

// Loads the player's texts: its root "convert.dat", or "programs/convert.dat" when the
// first cannot be read.
void LoadPlayerLanguage(char letter);
