#include "app/TunewellApplication.h"

#include "core/PlainText.h"

#include <QDialog>


TunewellApplication::TunewellApplication(int& argc, char** argv)
    : QApplication(argc, argv)
{
}

TunewellApplication* TunewellApplication::instance()
{
    return qobject_cast<TunewellApplication*>(QCoreApplication::instance());
}

bool TunewellApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        return false;  // IgnoreException: nothing shown, nothing logged
    }
}

void TunewellApplication::SetTitle(const QString& title)
{
    m_title = title;
    if (m_window)
        m_window->setWindowIconText(PlainWindowTitle(title));
}

void TunewellApplication::Minimize()
{
    if (m_window && !(m_window->windowState() & Qt::WindowMinimized))
        m_window->setWindowState(m_window->windowState() | Qt::WindowMinimized);
    MainWindowMinimizedChanged(true);
}

void TunewellApplication::Restore()
{
    if (!m_minimized)
        return;
    if (m_window) {
        m_window->setWindowState(m_window->windowState() & ~Qt::WindowMinimized);
        m_window->show();
    }
    MainWindowMinimizedChanged(false);
}

void TunewellApplication::BringToFront()
{
    if (!m_window || !m_window->isVisible())
        return;
    m_window->raise();
    m_window->activateWindow();
    // A box open on the window stays in front of it, and keeps the keys: raised under
    // its box, the window would look free while the box held every key and click.
    for (QDialog* box : m_window->findChildren<QDialog*>(Qt::FindDirectChildrenOnly)) {
        if (box->isVisible() && box->isWindow()) {
            box->raise();
            box->activateWindow();
        }
    }
}

void TunewellApplication::MainWindowMinimizedChanged(bool minimized)
{
    if (minimized == m_minimized)
        return;
    m_minimized = minimized;
    if (minimized) {
        if (OnMinimize)
            OnMinimize();
    } else {
        if (OnRestore)
            OnRestore();
    }
}
