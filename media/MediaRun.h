#pragma once
#include <QString>

// Transcodes source into temporary and renames it to final; temporary == "Play" plays
// the source instead until the user presses OK. True when the run succeeded.
bool RunMediaGraph(const QString& source, const QString& final, const QString& temporary);
