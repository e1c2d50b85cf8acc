/*
 * Paints the small pictures in code with QPainter and loads the main icon from PNGs compiled in as
 * resources. Each painted picture starts as a transparent 16 x 16 pixmap from blank(). The draw
 * helpers paint on the caller's painter and leave their own pen and brush set, so a caller that
 * goes on drawing sets its own first. ImageList1Icons() gathers the eight file list icons, whose
 * order is their meaning.
 */
#include "app/Images.h"

#include "app/Version.h"

#include <QPainter>
#include <QPainterPath>

namespace {

QPixmap blank(int size)
{
    QPixmap pm(size, size);
    // A new pixmap's pixels are undefined, so without this fill the unpainted parts would show
    // garbage.
    pm.fill(Qt::transparent);
    return pm;
}

// Two eighth notes joined by a beam, scaled into a square of side s at (x, y).
void drawBeamedNotes(QPainter& p, qreal x, qreal y, qreal s, const QColor& colour)
{
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    const qreal headW = s * 0.30, headH = s * 0.22, stem = s * 0.08;
    // heads
    p.drawEllipse(QRectF(x + s * 0.02, y + s * 0.72, headW, headH));
    p.drawEllipse(QRectF(x + s * 0.58, y + s * 0.62, headW, headH));
    // stems
    p.drawRect(QRectF(x + s * 0.02 + headW - stem, y + s * 0.18, stem, s * 0.64));
    // Each stem ends flush with the right edge of its head and runs down to about the head's
    // middle. With x 0.5 and s 15 the left stem covers 4.1 to 5.3.
    p.drawRect(QRectF(x + s * 0.58 + headW - stem, y + s * 0.08, stem, s * 0.64));
    // beam
    QPainterPath beam;
    // The beam runs from the left stem's outer edge to the right stem's, rising by 0.12 of s and
    // staying 0.16 of s thick.
    beam.moveTo(x + s * 0.02 + headW - stem, y + s * 0.18);
    beam.lineTo(x + s * 0.58 + headW, y + s * 0.06);
    beam.lineTo(x + s * 0.58 + headW, y + s * 0.22);
    beam.lineTo(x + s * 0.02 + headW - stem, y + s * 0.34);
    beam.closeSubpath();
    p.drawPath(beam);
}

// Unlike the beamed notes this does not scale: the coordinates are fixed for a 16 x 16 picture.
void drawSingleNote(QPainter& p, const QColor& colour)
{
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawEllipse(QRectF(3, 10, 6, 4.5));
    p.drawRect(QRectF(7.6, 2, 1.6, 10));
    QPainterPath flag;
    // The flag starts at 9, inside the stem's right edge at 9.2, so no gap shows between them.
    flag.moveTo(9, 2);
    flag.cubicTo(12, 4, 13, 6, 11.5, 9);
    flag.cubicTo(11.5, 7, 10.5, 5.5, 9, 5);
    flag.closeSubpath();
    p.drawPath(flag);
}

void drawPage(QPainter& p)
{
    // Under antialiasing a pen 1 wide on a half coordinate fills one whole pixel: 2.5 covers 2 to
    // 3. Whole coordinates would blur the outline over two.
    p.setPen(QPen(QColor(90, 90, 90), 1));
    p.setBrush(Qt::white);
    QPolygonF page;
    page << QPointF(2.5, 0.5) << QPointF(10.5, 0.5) << QPointF(13.5, 3.5) << QPointF(13.5, 15.5)
         << QPointF(2.5, 15.5);
    p.drawPolygon(page);
    p.drawLine(QPointF(10.5, 0.5), QPointF(10.5, 3.5));
    p.drawLine(QPointF(10.5, 3.5), QPointF(13.5, 3.5));
}

QIcon pageWithQuestion()
{
    QPixmap pm = blank(16);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    drawPage(p);
    QFont f(QStringLiteral("DejaVu Sans"));
    // Sized in pixels, not points, so that the screen's resolution cannot make the "?" outgrow the
    // page.
    f.setPixelSize(11);
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(0, 0, 160));
    p.drawText(QRectF(2, 2, 12, 14), Qt::AlignCenter, QStringLiteral("?"));
    return QIcon(pm);
}

QIcon note()
{
    QPixmap pm = blank(16);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    drawSingleNote(p, QColor(0, 0, 128));
    return QIcon(pm);
}

QIcon crossedNote()
{
    QPixmap pm = blank(16);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    drawSingleNote(p, QColor(0, 0, 128));
    // The cross comes after the note so as to lie over it. Its round caps add 1 at each end, so it
    // reaches from 1 to 15 and is not clipped.
    p.setPen(QPen(QColor(220, 0, 0), 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(2, 2), QPointF(14, 14));
    p.drawLine(QPointF(14, 2), QPointF(2, 14));
    return QIcon(pm);
}

QIcon padlockWithNote()
{
    QPixmap pm = blank(16);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(120, 100, 0), 1.6));
    p.setBrush(Qt::NoBrush);
    // Qt counts angles in sixteenths of a degree, anticlockwise from the right, so this is the
    // upper half of the ellipse. It ends at height 5.5, where the two straight legs take over down
    // to the body at 7.
    p.drawArc(QRectF(4, 1, 8, 9), 0, 180 * 16);
    p.drawLine(QPointF(4, 5.5), QPointF(4, 7));
    p.drawLine(QPointF(12, 5.5), QPointF(12, 7));
    p.setPen(QPen(QColor(140, 110, 0), 1));
    p.setBrush(QColor(250, 210, 30));
    p.drawRect(QRectF(2.5, 7, 11, 8.5));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawEllipse(QRectF(5.5, 11.5, 3.2, 2.5));
    p.drawRect(QRectF(7.8, 8.3, 0.9, 4.5));
    return QIcon(pm);
}

QIcon overlappingSquares()
{
    QPixmap pm = blank(16);
    QPainter p(&pm);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QColor(230, 40, 40));
    p.drawRect(1, 1, 8, 8);
    p.setBrush(QColor(40, 180, 40));
    p.drawRect(4, 4, 8, 8);
    p.setBrush(QColor(40, 80, 230));
    // Without antialiasing the outline takes one pixel more than the given size: 7 to 15 here,
    // which just fits.
    p.drawRect(7, 7, 8, 8);
    return QIcon(pm);
}

QIcon landscape()
{
    QPixmap pm = blank(16);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(80, 80, 80), 1));
    p.setBrush(QColor(150, 200, 255));
    p.drawRect(QRectF(0.5, 2.5, 15, 11));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 220, 0));
    p.drawEllipse(QRectF(10, 4, 3.5, 3.5));
    p.setBrush(QColor(40, 150, 40));
    QPolygonF hills;
    // The hills stop at 1, 15 and 13, the inner edges of the frame, so they do not paint over it.
    hills << QPointF(1, 13) << QPointF(5, 7) << QPointF(8, 10) << QPointF(10, 8) << QPointF(15, 13);
    p.drawPolygon(hills);
    return QIcon(pm);
}

QIcon pageOfText()
{
    QPixmap pm = blank(16);
    QPainter p(&pm);
    drawPage(p);
    p.setPen(QPen(QColor(40, 40, 40), 1));
    const int widths[] = {6, 8, 7, 8, 5};
    for (int i = 0; i < 5; ++i)
        p.drawLine(4, 5 + i * 2, 4 + widths[i], 5 + i * 2);
    return QIcon(pm);
}

QIcon ruledPage()
{
    QPixmap pm = blank(16);
    QPainter p(&pm);
    drawPage(p);
    p.setPen(QPen(QColor(110, 150, 220), 1));
    for (int y = 5; y <= 13; y += 2)
        p.drawLine(3, y, 13, y);
    p.setPen(QPen(QColor(220, 90, 90), 1));
    p.drawLine(5, 1, 5, 15);
    return QIcon(pm);
}

}  // namespace

// The icon's PNGs, compiled in from data/icons: the desktop's menu and task bar show the
// same picture, installed into the icon theme.
QPixmap MainIconPixmap() { return QPixmap(QStringLiteral(":/icons/hicolor/32x32/apps/" TUNEWELL_APP_ID ".png")); }

QIcon MainIcon()
{
    QIcon icon;
    // arg() replaces both %1 marks, so 48 gives the folder 48x48. A size added here needs its PNG
    // among the resources.
    for (const int size : {16, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/hicolor/%1x%1/apps/" TUNEWELL_APP_ID ".png").arg(size),
                     QSize(size, size));
    return icon;
}

QPixmap BuiltInNotePicture()
{
    QPixmap pm = blank(16);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    drawBeamedNotes(p, 0.5, 0.5, 15, Qt::black);
    return pm;
}

QList<QIcon> ImageList1Icons()
{
    // The position in this list is the number the listing uses, so a new icon goes at the end.
    return {pageWithQuestion(), note(), crossedNote(), padlockWithNote(),
            overlappingSquares(), landscape(), pageOfText(), ruledPage()};
}
