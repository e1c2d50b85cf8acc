#include "media/MediaRun.h"

// Placeholder until the transcode run lands.
bool RunMediaGraph(const QString&, const QString&, const QString&) { return false; }
