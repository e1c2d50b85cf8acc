#include "app/MessageBox.h"

#include "app/BoxFollower.h"
#include "app/MessageListBox.h"

#include <QMessageBox>
#include <QPointer>

namespace {
MessageHandler& handler()
{
    static MessageHandler h;
    return h;
}
QPointer<QWidget> g_parent;
}  // namespace

void ShowMessage(const QString& text, std::function<void()> closed)
{
    if (handler()) {
        handler()(text);
        if (closed)
            closed();
        return;
    }
    auto* box = new QMessageBox(QMessageBox::NoIcon, QStringLiteral("Tunewell"), text, QMessageBox::Ok, g_parent);
    // Names in the text show as typed, never as markup.
    box->setTextFormat(Qt::PlainText);
    box->setAttribute(Qt::WA_DeleteOnClose);  // owned by Qt from here: gone once closed
    if (closed)
        QObject::connect(box, &QDialog::finished, box, [closed = std::move(closed)] { closed(); });
    BoxFollower::open(box, g_parent);
}

void ShowMessageList(const QString& text, const QStringList& lines, std::function<void()> closed)
{
    if (handler()) {
        handler()(lines.isEmpty() ? text : text + QLatin1Char('\n') + lines.join(QLatin1Char('\n')));
        if (closed)
            closed();
        return;
    }
    auto* box = new MessageListBox(text, lines, g_parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    if (closed)
        QObject::connect(box, &QDialog::finished, box, [closed = std::move(closed)] { closed(); });
    BoxFollower::open(box, g_parent);
}

MessageHandler setMessageHandler(MessageHandler h)
{
    MessageHandler previous = std::move(handler());
    handler() = std::move(h);
    return previous;
}

void setMessageParent(QWidget* parent) { g_parent = parent; }
