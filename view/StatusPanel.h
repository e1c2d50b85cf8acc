#pragma once
// Painting of the main window's status area and the pie showing the player's disk usage.
#include <QColor>
#include <QHash>
#include <QRect>
#include <QString>

#include <optional>

class DriveTable;
class PlayerSession;
class QPainter;
class QWidget;
class StatusLines;

// Drawing state shared by all painting on the window and deliberately not reset between
// paints: whatever one routine sets (e.g. the pie turning the text black) is what the
// next one draws with. The window owns it; a fresh one is the state before the first paint.
struct CanvasSettings {
    QColor penColour;     // invalid until something sets it
    int penWidth = 1;
    QColor brushColour;   // invalid until something sets it
    QString fontName;     // empty: the window's own font
    int fontSize = 8;     // points when positive, pixels when negative
    QColor fontColour;    // invalid: use the palette's text colour
    // Where the last paint had to cut a status line short (empty: drawn whole); the
    // window shows the whole line as a tooltip there.
    QRect cutLines[2];
    // The installed family each requested font name maps to (ResolveFontFamily), asked of
    // the font database once per name: a cache, so painting with const settings fills it.
    mutable QHash<QString, QString> fontFamilies;
};

// Paints everything the window draws by hand: status area first, then the pie of the
// attached player's drive (as 'drives' tells its space), in one guard.
void FormPaint(QPainter& painter, CanvasSettings& canvas, const StatusLines& lines, DriveTable& drives, char drive);
// Background box plus the two status lines, sized from the language file.
void PaintStatusPanel(int Left, int Top, int Right, int Bottom, QPainter& Canvas, CanvasSettings& s,
                      const StatusLines& lines);
// Pie of used vs. free space on Drive, with the free MB and the drive letter; nothing for
// 'Z' (no player).
void PaintDiskPie(int Left, int Top, int Right, int Bottom, QPainter& Canvas, CanvasSettings& s, DriveTable& drives,
                  char Drive);

// The chart's label: the free space in the language shown ("78,909 MB free.", grouped
// digits), in kilobytes below one megabyte ("300 KB free."); 'word' follows the figure.
QString FreeSpaceLabel(qint64 freeBytes, const QString& word);
// Makes the window show a status line whole as a tooltip where the panel cut it short.
void InstallStatusToolTip(QWidget* window, const StatusLines& lines, const CanvasSettings& canvas);

// The chart's tooltip: which device the letter stands for ("E: PLAYER, /media/u/PLAYER").
QString DriveToolTip(DriveTable& drives, char drive);
// Makes the window show DriveToolTip of the session's player over the chart and its labels.
void InstallChartToolTip(QWidget* window, const PlayerSession& session);

// Parses a font size from the language file. Accepts leading blanks, a sign, and decimal
// or "$"/"x"/"0x"-prefixed hex; trailing junk or overflow of 32 bits gives nullopt.
std::optional<qint32> ParseIntText(const QString& text);
// Maps a requested font to one that is installed: the name if available, otherwise a
// metric-compatible substitute ("Tahoma" -> "Liberation Sans"), otherwise the default
// sans-serif. 'known' keeps the answers, so each name is looked up once.
QString ResolveFontFamily(const QString& name, QHash<QString, QString>& known);
