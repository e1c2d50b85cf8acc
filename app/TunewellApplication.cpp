#include "app/TunewellApplication.h"

#include "app/VornicForm.h"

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
    if (VornicForm)
        VornicForm->setWindowIconText(title);
}

void TunewellApplication::Minimize()
{
    if (VornicForm && !(VornicForm->windowState() & Qt::WindowMinimized))
        VornicForm->setWindowState(VornicForm->windowState() | Qt::WindowMinimized);
    MainWindowMinimizedChanged(true);
}

void TunewellApplication::Restore()
{
    if (!m_minimized)
        return;
    if (VornicForm) {
        VornicForm->setWindowState(VornicForm->windowState() & ~Qt::WindowMinimized);
        VornicForm->show();
    }
    MainWindowMinimizedChanged(false);
}

void TunewellApplication::BringToFront()
{
    if (!VornicForm || !VornicForm->isVisible())
        return;
    VornicForm->raise();
    VornicForm->activateWindow();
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
