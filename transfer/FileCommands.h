#pragma once
// The file list's context-menu commands on the selected player files. Each does nothing
// while a transfer runs, and lists the player again at the end.
void ConvertKeepClick();  // queue the selected files for conversion; the originals stay
void Delete1Click();      // delete the selected files from the player
void Play1Click();        // play the selected files one after another
