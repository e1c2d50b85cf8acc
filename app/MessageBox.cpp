#include "app/MessageBox.h"

#include "app/VornicForm.h"

#include <QMessageBox>

namespace {
MessageHandler& handler()
{
    static MessageHandler h;
    return h;
}
}  // namespace

void ShowMessage(const QString& text)
{
    if (handler()) {
        handler()(text);
        return;
    }
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Tunewell"), text, QMessageBox::Ok, VornicForm);
    box.exec();
}

MessageHandler setMessageHandler(MessageHandler h)
{
    MessageHandler previous = std::move(handler());
    handler() = std::move(h);
    return previous;
}
