#pragma once
// Program-wide state shared by the subsystems. All of it is touched on the GUI thread only.
#include <QString>

// The upper-case letter of the player's drive; 'Z' means no player.
extern char PlayerDrive;
// The two texts of the status panel.
extern QString StatusLine1;
extern QString StatusLine2;
// The second column of the queue row in progress: "copying" or the size so far ("123K").
extern QString ProgressText;
