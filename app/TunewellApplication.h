#pragma once
// QApplication subclass: a last-resort exception guard around event delivery, plus the
// program-level window operations (minimise, restore, raise) and the program title that
// a task bar would show.
#include <QApplication>
#include <QPointer>
#include <QWidget>
#include <functional>

class TunewellApplication : public QApplication {
    Q_OBJECT
public:
    TunewellApplication(int& argc, char** argv);

    // Swallows anything a handler throws, so one bad event cannot take the program down.
    bool notify(QObject* receiver, QEvent* event) override;

    // The window the operations below act on; the main window names itself when it is
    // made. Held weakly: once it is gone they do nothing.
    void SetMainWindow(QWidget* window) { m_window = window; }
    QWidget* MainWindow() const { return m_window; }

    QString Title() const { return m_title; }
    void SetTitle(const QString& title);

    bool IsMinimized() const { return m_minimized; }
    void Minimize();     // minimises the main window; fires OnMinimize
    void Restore();      // un-minimises it; fires OnRestore; nothing while not minimised
    void BringToFront();

    // The main window reports here when it got minimised or restored from outside (e.g. the
    // title-bar button), so OnMinimize/OnRestore fire for those too.
    void MainWindowMinimizedChanged(bool minimized);

    // Single-subscriber hooks; the tray icon installs itself here.
    std::function<void()> OnMinimize;
    std::function<void()> OnRestore;

    static TunewellApplication* instance();

private:
    QPointer<QWidget> m_window;
    QString m_title;
    bool m_minimized = false;
};
