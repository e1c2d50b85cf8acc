#include "app/DriveLink.h"

#include <QMouseEvent>

TDriveLink::TDriveLink(const QString& caption, QWidget* parent)
    : QLabel(caption, parent)
{
    QFont f = font();
    f.setUnderline(true);
    setFont(f);
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, QColor(0, 0, 128));  // clNavy
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setAutoFillBackground(true);
    setCursor(Qt::PointingHandCursor);
}

char TDriveLink::letter() const
{
    const QString t = text();
    return t.isEmpty() ? 'Z' : t.at(0).toLatin1();
}

void TDriveLink::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_pressed = true;
    QLabel::mousePressEvent(event);
}

void TDriveLink::mouseReleaseEvent(QMouseEvent* event)
{
    const bool click = m_pressed && event->button() == Qt::LeftButton
                       && rect().contains(event->position().toPoint());
    if (event->button() == Qt::LeftButton)
        m_pressed = false;
    QLabel::mouseReleaseEvent(event);
    if (click)
        emit clicked();
}

void TDriveLink::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Not a press: the first click of the pair has fired already.
    event->accept();
}
