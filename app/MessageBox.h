#pragma once
// All user-facing message boxes go through the window's Boxes. A box never waits: it opens
// beside the window (window-modal to it) and the call returns at once; what should happen
// once the user has closed it goes into 'closed'. A box hides while its window is in the
// tray or minimised and comes back in front of it (BoxFollower). Its text is shown as
// typed, never as markup. A test may give the window's Boxes a handler, which stands for a
// box the user closes at once.
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

// A handler gets the box's whole text (for a list: the text, then each line on a line of
// its own) and stands for a box closed at once: 'closed' is called right after it returns.
using MessageHandler = std::function<void(const QString& text)>;

class Boxes {
public:
    // 'parent' is the window the boxes are centred on and modal for; none gives boxes of
    // their own.
    explicit Boxes(QWidget* parent = nullptr) : m_parent(parent) {}

    // A box with the text and OK. 'closed', if given, is called once, after the box has gone.
    void show(const QString& text, std::function<void()> closed = {});
    // A box with a short text above a scrollable list of lines (paths, say): each shown
    // elided in the middle when it is too wide, whole when copied. Fits the screen however
    // many lines there are.
    void showList(const QString& text, const QStringList& lines, std::function<void()> closed = {});

    // An empty handler puts back the real message box. Returns the handler it replaces.
    MessageHandler setHandler(MessageHandler handler);

private:
    QPointer<QWidget> m_parent;
    MessageHandler m_handler;
};
