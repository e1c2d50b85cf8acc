#pragma once
// All user-facing message boxes go through here (a modal box with just OK). Tests swap
// in their own handler so nothing blocks waiting for a click.
#include <QString>
#include <functional>

class QWidget;

void ShowMessage(const QString& text);
// The window the boxes are centred on and modal for; none until the main window sets it.
void setMessageParent(QWidget* parent);

using MessageHandler = std::function<void(const QString& text)>;
// An empty handler puts back the real message box. Returns the handler it replaces, so a
// test can put that back when it ends.
MessageHandler setMessageHandler(MessageHandler handler);
