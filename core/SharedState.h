#pragma once
// Globals read all over the program. GUI thread only, hence no locking.
#include <QString>

// Drive letter of the attached player, always upper case; 'Z' means none is attached.
extern char PlayerDrive;
// Status panel text: StatusLine1 on top, StatusLine2 below it.
extern QString StatusLine1;
extern QString StatusLine2;
