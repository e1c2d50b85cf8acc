#include "app/TunewellApplication.h"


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
        m_window->setWindowIconText(title);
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
