#pragma once
// The few values the whole program reads: which drive is the player, and the two lines of
// the status panel. Touched on the window's thread only.
#include <QString>

// Upper-case letter of the player's drive; 'Z' stands for "no player".
extern char PlayerDrive;
// What the status panel shows, top line and bottom line.
extern QString StatusLine1;
extern QString StatusLine2;
