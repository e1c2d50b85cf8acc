#pragma once
// The application object: drops exceptions that escape event handlers, and holds the
// application-wide minimise / restore / bring-to-front operations and the application
// title (the text a task bar would show for the program).
#include <QApplication>
#include <functional>

class TunewellApplication : public QApplication {
    Q_OBJECT
public:
    TunewellApplication(int& argc, char** argv);

    // An exception that escapes an event handler is dropped and the program goes on.
    bool notify(QObject* receiver, QEvent* event) override;

    QString Title() const { return m_title; }
    void SetTitle(const QString& title);

    bool IsMinimized() const { return m_minimized; }
    void Minimize();     // minimises the main window; fires OnMinimize
    void Restore();      // un-minimises it; fires OnRestore; nothing while not minimised
    void BringToFront();

    // Called by the main window when the window manager changed its minimised state.
    void MainWindowMinimizedChanged(bool minimized);

    // The application's minimise and restore events (one handler each).
    std::function<void()> OnMinimize;
    std::function<void()> OnRestore;

    static TunewellApplication* instance();

private:
    QString m_title;
    bool m_minimized = false;
};
