/*
 * Draws a label that acts as a button for one drive and describes it to assistive technology.
 * Mouse, keyboard and the accessible press action all end in the same clicked() signal, so a
 * listener need not know which was used. The accessible object holds no text of its own: it asks
 * the link, which builds the answer from its caption and the drive table at that moment.
 */
#include "app/DriveLink.h"

#include "view/StatusPanel.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {
const QColor Navy(0, 0, 128);  // clNavy

// A drive link as assistive technology sees it: a link that can be pressed, named after
// its drive, described by the volume behind the letter or by its absence.
class DriveLinkAccessible : public QAccessibleWidget {
public:
    explicit DriveLinkAccessible(TDriveLink* link)
        : QAccessibleWidget(link, QAccessible::Link)
    {
    }
    QString text(QAccessible::Text t) const override
    {
        const auto* link = static_cast<const TDriveLink*>(widget());
        if (t == QAccessible::Name)
            return link->accessibleLinkName();
        if (t == QAccessible::Description)
            return link->accessibleLinkDescription();
        return QAccessibleWidget::text(t);
    }
    QStringList actionNames() const override
    {
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& name) override
    {
        // Queued, so the call from the assistive technology returns before the slots of clicked()
        // run.
        if (name == pressAction())
            QMetaObject::invokeMethod(widget(), "clicked", Qt::QueuedConnection);
        else
            QAccessibleWidget::doAction(name);
    }
};

QAccessibleInterface* driveLinkFactory(const QString& className, QObject* object)
{
    // Null leaves an object of another class to Qt's other factories.
    if (className == QLatin1String("TDriveLink") && object && object->isWidgetType())
        return new DriveLinkAccessible(static_cast<TDriveLink*>(object));  // owned by Qt's cache
    return nullptr;
}
}  // namespace

TDriveLink::TDriveLink(const QString& caption, DriveTable& drives, QWidget* parent)
    : QLabel(caption, parent), m_drives(drives)
{
    // The initialiser of a static runs once, so the first link installs the factory for all later
    // ones.
    static const bool installed = [] {
        QAccessible::installFactory(driveLinkFactory);
        return true;
    }();
    Q_UNUSED(installed);
    QFont f = font();
    f.setUnderline(true);
    setFont(f);
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, Navy);
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setAutoFillBackground(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);  // a click picks the drive; it need not take the focus
}

char TDriveLink::letter() const
{
    // "E:" gives 'E', an empty caption 'Z', and a first character outside Latin-1 gives 0.
    const QString t = text();
    return t.isEmpty() ? 'Z' : t.at(0).toLatin1();
}

QString TDriveLink::accessibleLinkName() const
{
    return QCoreApplication::translate("TDriveLink", "Drive %1").arg(text());
}

QString TDriveLink::accessibleLinkDescription() const
{
    const QString volume = DriveToolTip(m_drives, letter());
    if (volume.isEmpty())
        return QCoreApplication::translate("TDriveLink", "Not present");
    return volume;
}

void TDriveLink::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_pressed = true;
    QLabel::mousePressEvent(event);
}

void TDriveLink::mouseReleaseEvent(QMouseEvent* event)
{
    // Decided before the flag is cleared below. A release outside the link clears it too, so
    // dragging off cancels the click.
    const bool click = m_pressed && event->button() == Qt::LeftButton
                       && rect().contains(event->position().toPoint());
    if (event->button() == Qt::LeftButton)
        m_pressed = false;
    QLabel::mouseReleaseEvent(event);
    // Emitted last, so a slot that opens a dialog finds the press already finished.
    if (click)
        emit clicked();
}

// QWidget's own handler would call mousePressEvent and set m_pressed again; without it the second
// release finds the flag clear.
void TDriveLink::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Not a press: the first click of the pair has fired already.
    event->accept();
}

void TDriveLink::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A held key clicks once; its repeats are still accepted, so they do not travel on to the
        // parent.
        if (!event->isAutoRepeat())
            emit clicked();
        event->accept();
        return;
    default:
        QLabel::keyPressEvent(event);
    }
}

void TDriveLink::paintEvent(QPaintEvent* event)
{
    if (!hasFocus()) {
        QLabel::paintEvent(event);
        return;
    }
    // The focused link is drawn inverted: plain to see even at this size.
    QPainter painter(this);
    painter.fillRect(rect(), Navy);
    painter.setPen(Qt::white);
    painter.setFont(font());
    painter.drawText(rect(), int(alignment()), text());
}
