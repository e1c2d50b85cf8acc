/*
 * Shows a text in a modal box and returns once it is closed, unless a replacement handler is set,
 * which then gets the text instead.
 */
#include "core/MessageBox.h"

#include <QMessageBox>
#include <QPointer>

namespace {
MessageHandler& handler()
{
    static MessageHandler h;
    return h;
}
// Becomes null when the window is destroyed, so a later box simply has no parent.
QPointer<QWidget> g_parent;
}  // namespace

void ShowMessage(const QString& text)
{
    if (handler()) {
        handler()(text);
        return;
    }
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Tunewell"), text, QMessageBox::Ok, g_parent);
    box.exec();
}

MessageHandler setMessageHandler(MessageHandler h)
{
    MessageHandler previous = std::move(handler());
    handler() = std::move(h);
    return previous;
}

void setMessageParent(QWidget* parent) { g_parent = parent; }
