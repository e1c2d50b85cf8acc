#include "app/BoxFollower.h"

#include <QDialog>
#include <QEvent>
#include <QWidget>

void BoxFollower::open(QDialog* box, QWidget* window)
{
    if (!window) {
        box->open();
        return;
    }
    auto* follower = new BoxFollower(box, window);  // a child of the box
    if (follower->windowShown()) {
        box->open();
        return;
    }
    box->setWindowModality(Qt::WindowModal);
    follower->m_waiting = true;
}

BoxFollower::BoxFollower(QDialog* box, QWidget* window)
    : QObject(box), m_box(box), m_window(window)
{
    window->installEventFilter(this);
}

bool BoxFollower::windowShown() const
{
    return m_window && m_window->isVisible() && !m_window->isMinimized();
}

bool BoxFollower::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::WindowStateChange:
        // Once the window's own handlers have run: its state is settled then, and a box
        // brought back lands in front of a window that was just raised.
        QMetaObject::invokeMethod(this, &BoxFollower::follow, Qt::QueuedConnection);
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void BoxFollower::follow()
{
    if (!windowShown()) {
        if (m_box->isVisible()) {
            m_waiting = true;
            m_box->hide();
        }
        return;
    }
    if (!m_waiting)
        return;
    m_waiting = false;
    m_box->show();
    m_box->raise();
    m_box->activateWindow();
}
