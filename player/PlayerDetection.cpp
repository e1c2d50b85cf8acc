#include "player/PlayerDetection.h"

// Placeholders until player detection lands.
void StartupPlayerScan() {}
char DetectNewDrive() { return 'Z'; }
void ActivatePlayerDrive(char) {}
void stateMachineTimerTimer() {}
void Timer1Timer() {}
void selectDriveClick(QObject*) {}
