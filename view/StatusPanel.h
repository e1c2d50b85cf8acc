#pragma once
// The status panel and the free-space chart, drawn on the main window.
class QPainter;

// The window's paint handler: the panel, then the chart, inside one guard.
void FormPaint(QPainter& painter);
