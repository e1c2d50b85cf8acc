/*
 * Opens message boxes without blocking: a call either gives the whole text to the installed
 * handler and runs the callback at once, or creates a dialog that deletes itself and is opened
 * through BoxFollower.
 */
#include "app/MessageBox.h"

#include "app/BoxFollower.h"
#include "app/MessageListBox.h"

#include <QMessageBox>
#include <utility>

void Boxes::show(const QString& text, std::function<void()> closed)
{
    if (m_handler) {
        m_handler(text);
        if (closed)
            closed();
        return;
    }
    auto* box = new QMessageBox(QMessageBox::NoIcon, QStringLiteral("Tunewell"), text, QMessageBox::Ok, m_parent);
    // Names in the text show as typed, never as markup.
    box->setTextFormat(Qt::PlainText);
    box->setAttribute(Qt::WA_DeleteOnClose);  // owned by Qt from here: gone once closed
    // The result code is ignored, so the callback runs after Escape as well as after OK.
    if (closed)
        QObject::connect(box, &QDialog::finished, box, [closed = std::move(closed)] { closed(); });
    BoxFollower::open(box, m_parent);
}

void Boxes::showList(const QString& text, const QStringList& lines, std::function<void()> closed)
{
    if (m_handler) {
        // "A" with lines "x" and "y" becomes three lines; an empty list adds no trailing line
        // break.
        m_handler(lines.isEmpty() ? text : text + QLatin1Char('\n') + lines.join(QLatin1Char('\n')));
        if (closed)
            closed();
        return;
    }
    auto* box = new MessageListBox(text, lines, m_parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    if (closed)
        QObject::connect(box, &QDialog::finished, box, [closed = std::move(closed)] { closed(); });
    BoxFollower::open(box, m_parent);
}

MessageHandler Boxes::setHandler(MessageHandler handler)
{
    // Returning the old handler lets a test put it back afterwards.
    return std::exchange(m_handler, std::move(handler));
}
