#pragma once
// All user-facing message boxes go through here. A box never waits: it opens beside the
// window (window-modal to it) and the call returns at once; what should happen once the
// user has closed it goes into 'closed'. A box hides while its window is in the tray or
// minimised and comes back in front of it (BoxFollower). Its text is shown as typed, never
// as markup. Tests swap in their own handler, which stands for a box the user closes at once.
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

// A box with the text and OK. 'closed', if given, is called once, after the box has gone.
void ShowMessage(const QString& text, std::function<void()> closed = {});
// A box with a short text above a scrollable list of lines (paths, say): each shown
// elided in the middle when it is too wide, whole when copied. Fits the screen however
// many lines there are.
void ShowMessageList(const QString& text, const QStringList& lines, std::function<void()> closed = {});
// The window the boxes are centred on and modal for; none until the main window sets it.
void setMessageParent(QWidget* parent);

// A handler gets the box's whole text (for a list: the text, then each line on a line of
// its own) and stands for a box closed at once: 'closed' is called right after it returns.
using MessageHandler = std::function<void(const QString& text)>;
// An empty handler puts back the real message box. Returns the handler it replaces, so a
// test can put that back when it ends.
MessageHandler setMessageHandler(MessageHandler handler);
