#pragma once
// The status panel and the free-space chart, drawn on the main window.
#include <QColor>
#include <QString>

#include <optional>

class QPainter;
class QWidget;

// What the window's canvas keeps from one drawing to the next: the pen, the brush and the
// font. The chart's black font colour, for one, stays in force for the next status panel.
struct CanvasSettings {
    QColor penColour;     // invalid until something sets it
    int penWidth = 1;
    QColor brushColour;   // invalid until something sets it
    QString fontName;     // empty: the window's own font
    int fontSize = 8;     // points when positive, pixels when negative
    QColor fontColour;    // invalid: the system's window-text colour
};
CanvasSettings& WindowCanvas();
// Puts the canvas back to its state before the first paint.
void ResetWindowCanvas();

// The window's paint handler: the panel, then the chart, inside one guard.
void FormPaint(QPainter& painter);
// Fills the panel box and draws the two status lines in the status font.
void PaintStatusPanel(int Left, int Top, int Right, int Bottom, QPainter& Canvas);
// Draws the free-space chart of PlayerDrive, its free megabytes and its letter.
void PaintDiskPie(int Left, int Top, int Right, int Bottom, QPainter& Canvas, char Drive);

// The chart's tooltip: which device the letter stands for ("E: PLAYER, /media/u/PLAYER").
QString DriveToolTip(char drive);
// Makes the window show DriveToolTip(PlayerDrive) over the chart and its labels.
void InstallChartToolTip(QWidget* window);

// A size text read as an integer: optional leading spaces, an optional sign, then decimal
// digits or hexadecimal ones behind "$", "x" or "0x", nothing after, within 32 bits.
std::optional<qint32> ParseIntText(const QString& text);
// The family a font name is drawn with: the name itself when the machine has it, else a
// face of the same width ("Tahoma": "Liberation Sans") when there is one, else the
// system's sans-serif face.
QString ResolveFontFamily(const QString& name);
