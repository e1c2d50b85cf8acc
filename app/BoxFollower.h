#pragma once
// Keeps a message box with the window it belongs to. While the window is hidden (in the
// tray) or minimised, its box is hidden too: a hidden box holds no input, and it cannot be
// left behind the window, unseen, while still blocking it. When the window shows again
// the box comes back, in front of it. A box opened while its window is away waits for the
// window to show.
#include <QObject>
#include <QPointer>

class QDialog;
class QWidget;

class BoxFollower : public QObject {
public:
    // Opens 'box' window-modal to 'window' (at once if the window shows, else once it
    // does) and from then on keeps it with the window. The follower is a child of the box
    // and goes with it. Without a window the box just opens.
    static void open(QDialog* box, QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    BoxFollower(QDialog* box, QWidget* window);
    bool windowShown() const;
    // Hides the box while the window is away, brings it back once the window shows.
    void follow();

    QDialog* m_box;  // the parent
    QPointer<QWidget> m_window;
    bool m_waiting = false;  // hidden (or not yet shown) because the window is away
};
