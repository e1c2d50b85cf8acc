#pragma once
#include <QString>
#include <QStringList>

// Appends one line, unchanged, to the diagnostic console of the main window.
// Does nothing before the window exists.
void DebugLog(const QString& text);

// The console's lines, oldest first (for tests and diagnostics).
QStringList DebugLogLines();
