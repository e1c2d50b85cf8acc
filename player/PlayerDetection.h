#pragma once
// Finding the player: the start-up scan, the poll for a new drive, the drive links and
// the housekeeping tick that notices the player going away.
class QObject;

void StartupPlayerScan();            // the last step of FormCreate
char DetectNewDrive();               // a newly appeared letter, or 'Z'
void ActivatePlayerDrive(char letter);
void stateMachineTimerTimer();       // poll tick, 1000 ms while waiting
void Timer1Timer();                  // housekeeping tick, 900 ms
void selectDriveClick(QObject* sender);  // a drive link was clicked
