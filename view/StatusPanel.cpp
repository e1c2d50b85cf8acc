#include "view/StatusPanel.h"

// Placeholder until the status panel lands.
void FormPaint(QPainter&) {}
