#include "view/StatusPanel.h"

#include "core/PlainText.h"
#include "platform/DriveTable.h"
#include "player/PlayerSession.h"
#include "player/UiText.h"
#include "view/StatusLines.h"

#include <QCoreApplication>
#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QHash>
#include <QLocale>
#include <QPainter>
#include <QPalette>
#include <QTextDocument>
#include <QToolTip>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
// Font sizes beyond these are clamped: a language file must not be able to make the
// window render glyphs the size of a wall.
constexpr int MaxPoints = 200;
constexpr int MaxPixels = 270;

constexpr int MaxFontName = 31;

void setFontName(CanvasSettings& s, const QString& name)
{
    if (!name.isEmpty())
        s.fontName = name.left(MaxFontName);
}

// Applies the canvas font to the painter.
void applyFont(QPainter& canvas, const CanvasSettings& s)
{
    QFont font = canvas.font();
    if (!s.fontName.isEmpty())
        font.setFamilies({ResolveFontFamily(s.fontName, s.fontFamilies)});
    if (s.fontSize > 0)
        font.setPointSize(std::min(s.fontSize, MaxPoints));
    else if (s.fontSize < 0)
        font.setPixelSize(std::min(-s.fontSize, MaxPixels));
    canvas.setFont(font);
}

QColor fontColour(const CanvasSettings& s)
{
    const QColor c = s.fontColour;
    return c.isValid() ? c : QApplication::palette().color(QPalette::Text);
}

// (x, y) is the top-left of the text box, not the baseline. The box is filled with the
// brush colour first, so text overwrites what was there. If 'right' is given, overlong
// text is elided there rather than clipped mid-glyph. Returns the box of a text that had
// to be cut short, an empty one for a text drawn whole.
QRect drawText(QPainter& canvas, const CanvasSettings& s, int x, int y, const QString& whole, int right = -1)
{
    applyFont(canvas, s);
    const QFontMetrics metrics = canvas.fontMetrics();
    QString text = DisplayText(whole);
    const bool cut = text.size() < whole.size()
        || (right >= 0 && metrics.horizontalAdvance(text) > std::max(0, right - x));
    if (right >= 0)
        text = metrics.elidedText(text, Qt::ElideRight, std::max(0, right - x));
    const QColor brush = s.brushColour;
    const QRect box(x, y, metrics.horizontalAdvance(text), metrics.height());
    if (brush.isValid())
        canvas.fillRect(box, brush);
    canvas.save();
    canvas.setPen(fontColour(s));
    canvas.drawText(QPoint(x, y + metrics.ascent()), text);
    canvas.restore();
    return cut ? box : QRect();
}

void applyPenAndBrush(QPainter& canvas, const CanvasSettings& s)
{
    canvas.setPen(QPen(s.penColour.isValid() ? s.penColour : QColor(Qt::black), s.penWidth));
    canvas.setBrush(s.brushColour.isValid() ? QBrush(s.brushColour) : QBrush(Qt::NoBrush));
}

int digitValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

int sizeOr(const QString& text, int fallback)
{
    const std::optional<qint32> value = ParseIntText(text);
    // A size of 0 names no size at all; keep the fall-back then.
    return value && *value != 0 ? *value : fallback;
}

// The angle of a radial through (dx, dy) (screen y downwards) as Qt's ellipse angle in
// degrees: Qt measures along the ellipse's parameter, the radial is a direction.
double ellipseAngle(double dx, double dy, double halfWidth, double halfHeight)
{
    return std::atan2(-dy * halfWidth, dx * halfHeight) * 180.0 / std::numbers::pi;
}
}  // namespace

std::optional<qint32> ParseIntText(const QString& text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text[i] == QLatin1Char(' '))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    int base = 10;
    if (i < n && (text[i] == QLatin1Char('$') || text[i] == QLatin1Char('x') || text[i] == QLatin1Char('X'))) {
        base = 16;
        ++i;
    } else if (i + 1 < n && text[i] == QLatin1Char('0')
               && (text[i + 1] == QLatin1Char('x') || text[i + 1] == QLatin1Char('X'))) {
        base = 16;
        i += 2;
    }
    if (i >= n)
        return std::nullopt;
    quint64 value = 0;
    for (; i < n; ++i) {
        const int digit = digitValue(text[i]);
        if (digit < 0 || digit >= base)
            return std::nullopt;
        value = value * quint64(base) + quint64(digit);
        if (value > 0xFFFFFFFFull)
            return std::nullopt;
    }
    if (base == 16) {
        // Hexadecimal covers all 32 bits: "$FFFFFFFF" is -1.
        const auto bits = qint32(quint32(value));
        return negative ? qint32(0u - quint32(bits)) : bits;
    }
    if (negative) {
        if (value > 2147483648ull)
            return std::nullopt;
        return qint32(-qint64(value));
    }
    if (value > 2147483647ull)
        return std::nullopt;
    return qint32(value);
}

QString ResolveFontFamily(const QString& name, QHash<QString, QString>& known)
{
    const auto it = known.constFind(name);
    if (it != known.cend())
        return *it;
    QString family = name;
    // Faces of the same width as a missing one, so texts fit where they were laid out.
    static const QHash<QString, QString> substitutes = {
        {QStringLiteral("tahoma"), QStringLiteral("Liberation Sans")},
    };
    const QString substitute = substitutes.value(name.toLower());
    if (!QFontDatabase::hasFamily(name) && !substitute.isEmpty() && QFontDatabase::hasFamily(substitute)) {
        family = substitute;
    } else if (!QFontDatabase::hasFamily(name)) {
        QFont sans(QStringLiteral("sans-serif"));
        sans.setStyleHint(QFont::SansSerif);
        family = QFontInfo(sans).family();
    }
    known.insert(name, family);
    return family;
}

void PaintStatusPanel(int Left, int Top, int Right, int Bottom, QPainter& Canvas, CanvasSettings& s,
                      const StatusLines& lines)
{
    s.brushColour = QApplication::palette().color(QPalette::Base);
    Canvas.fillRect(QRect(Left + 1, Top + 1, Right - Left - 2, Bottom - Top - 2), s.brushColour);
    s.penColour = Qt::black;
    s.penWidth = 1;

    setFontName(s, UiText[6]);
    s.fontSize = sizeOr(UiText[7], 18);
    s.cutLines[0] = drawText(Canvas, s, Left + 10, Top + 10, lines.first(), Right - 1);
    s.fontSize = sizeOr(UiText[8], 10);
    s.cutLines[1] = drawText(Canvas, s, Left + 11, Top + 40, lines.second(), Right - 1);
}

void PaintDiskPie(int Left, int Top, int Right, int Bottom, QPainter& Canvas, CanvasSettings& s, DriveTable& drives,
                  char Drive)
{
    if (UiText[4].size() < 3 || Drive == PlayerSession::None)
        return;
    const char letter = (Drive >= 'a' && Drive <= 'z') ? char(Drive - 'a' + 'A') : Drive;
    const DriveSpace space = drives.space(letter);
    const qint64 freeBytes = space.freeBytes;
    const qint64 totalBytes = space.totalBytes;
    const qint64 used = totalBytes - freeBytes;

    const int cx = (Left + Right) / 2;
    s.penWidth = 1;
    s.penColour = Qt::black;

    // Right/Bottom are one past the last pixel; the half-pixel offset keeps the 1px
    // antialiased outline inside the box.
    const QRectF disc(Left + 0.5, Top + 0.5, Right - Left - 1, Bottom - Top - 1);
    Canvas.save();
    Canvas.setRenderHint(QPainter::Antialiasing, true);
    s.brushColour = QColor(166, 202, 240);
    applyPenAndBrush(Canvas, s);
    Canvas.drawEllipse(disc.translated(0, 3));
    s.brushColour = QColor(208, 232, 238);
    applyPenAndBrush(Canvas, s);
    Canvas.drawEllipse(disc);

    s.brushColour = QColor(128, 0, 0);
    applyPenAndBrush(Canvas, s);
    if (totalBytes != 0) {
        // A zero total would divide by zero: no wedge then. Otherwise u is the used fraction.
        const double u = std::clamp(double(used) / double(totalBytes), 0.0, 1.0);
        const double sweep = u * 2 * std::numbers::pi + 0.01;
        if (sweep >= 2 * std::numbers::pi) {
            // The +0.01 offset can push a (nearly) full drive past one turn: fill the whole
            // disc instead.
            Canvas.drawEllipse(disc);
        } else {
            const double a = sweep + std::numbers::pi;
            const double dx = std::nearbyint(1000 * std::cos(a));
            const double dy = std::nearbyint(1000 * std::sin(a));
            const double halfW = disc.width() / 2;
            const double halfH = disc.height() / 2;
            const double start = ellipseAngle(dx, dy, halfW, halfH);
            const double end = ellipseAngle(-1, 0, halfW, halfH);
            double span = std::fmod(end - start + 720.0, 360.0);
            if (span <= 0)
                span += 360.0;
            Canvas.drawPie(disc, int(std::lround(start * 16)), int(std::lround(span * 16)));
        }
    }
    Canvas.restore();

    s.fontColour = Qt::black;
    setFontName(s, UiText[5]);
    s.fontSize = 8;
    s.brushColour = Qt::white;
    drawText(Canvas, s, cx - 25, Bottom + 7, UiText[4]);
    drawText(Canvas, s, cx - 25, Bottom + 7, FreeSpaceLabel(freeBytes, UiText[4]));
    drawText(Canvas, s, cx - 5, Top - 15, QString(QLatin1Char(Drive)) + QLatin1Char(':'));
}

namespace {
// Where FormPaint draws the chart, its word and its letter.
const QRect kChartArea(20, 270, 190, 105);

class ChartToolTip : public QObject {
public:
    ChartToolTip(const PlayerSession& session, QObject* parent) : QObject(parent), m_session(session) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::ToolTip || UiText[4].size() < 3 || m_session.letter() == PlayerSession::None)
            return QObject::eventFilter(watched, event);
        const auto* help = static_cast<QHelpEvent*>(event);
        if (!kChartArea.contains(help->pos()))
            return QObject::eventFilter(watched, event);
        const QString tip = DriveToolTip(m_session.drives(), m_session.letter());
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), PlainToolTip(tip), static_cast<QWidget*>(watched), kChartArea);
        return true;
    }

private:
    const PlayerSession& m_session;
};
}  // namespace

QString FreeSpaceLabel(qint64 freeBytes, const QString& word)
{
    // Megabytes of 1048576 bytes, truncated; below one the kilobytes, so a nearly full
    // player does not read as having nothing left. A failed query (-1) shows 0 MB.
    const QLocale shown;
    if (freeBytes >= 0 && freeBytes < 1048576)
        return QCoreApplication::translate("StatusPanel", "%1 KB %2").arg(shown.toString(freeBytes / 1024), word);
    return QCoreApplication::translate("StatusPanel", "%1 MB %2")
        .arg(shown.toString(std::max<qint64>(freeBytes, 0) / 1048576), word);
}

namespace {
// Over a status line the panel had to cut short, the whole line as a tooltip.
class StatusToolTip : public QObject {
public:
    StatusToolTip(const StatusLines& lines, const CanvasSettings& canvas, QObject* parent)
        : QObject(parent), m_lines(lines), m_canvas(canvas)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::ToolTip)
            return QObject::eventFilter(watched, event);
        const auto* help = static_cast<QHelpEvent*>(event);
        const QString* whole[2] = {&m_lines.first(), &m_lines.second()};
        for (int line = 0; line < 2; ++line) {
            const QRect box = m_canvas.cutLines[line];
            if (box.isEmpty() || !box.contains(help->pos()))
                continue;
            // Plain text: a file name in the line is never read as markup.
            QToolTip::showText(help->globalPos(), Qt::convertFromPlainText(DisplayText(*whole[line])),
                               static_cast<QWidget*>(watched), box);
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    const StatusLines& m_lines;
    const CanvasSettings& m_canvas;
};
}  // namespace

void InstallStatusToolTip(QWidget* window, const StatusLines& lines, const CanvasSettings& canvas)
{
    static const QString name = QStringLiteral("statusToolTip");
    if (!window || window->findChild<QObject*>(name, Qt::FindDirectChildrenOnly))
        return;
    auto* filter = new StatusToolTip(lines, canvas, window);  // owned by the window
    filter->setObjectName(name);
    window->installEventFilter(filter);
}

QString DriveToolTip(DriveTable& drives, char drive)
{
    const DriveInfo info = drives.info(drive);
    if (info.mountPoint.isEmpty())
        return {};
    QString tip = QString(QLatin1Char(drive)) + QLatin1Char(':');
    if (!info.label.isEmpty())
        tip += QLatin1Char(' ') + info.label + QLatin1Char(',');
    return tip + QLatin1Char(' ') + info.mountPoint;
}

void InstallChartToolTip(QWidget* window, const PlayerSession& session)
{
    static const QString name = QStringLiteral("chartToolTip");
    if (!window || window->findChild<QObject*>(name, Qt::FindDirectChildrenOnly))
        return;
    auto* filter = new ChartToolTip(session, window);  // owned by the window
    filter->setObjectName(name);
    window->installEventFilter(filter);
}

void FormPaint(QPainter& painter, CanvasSettings& canvas, const StatusLines& lines, DriveTable& drives, char drive)
{
    try {
        PaintStatusPanel(240, 10, 730, 360, painter, canvas, lines);
        PaintDiskPie(30, 290, 200, 350, painter, canvas, drives, drive);
    } catch (...) {
        // A failed paint ends quietly; the next one starts afresh.
    }
}
