/*
 * Builds a dialog from a wrapped label, a list with one row per line and an OK button, stacked top
 * to bottom and owned by the dialog.
 */
#include "core/MessageListBox.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

MessageListBox::MessageListBox(const QString& text, const QStringList& lines, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Tunewell"));
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(text, this);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(label);
    auto* list = new QListWidget(this);
    list->setTextElideMode(Qt::ElideMiddle);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->addItems(lines);
    layout->addWidget(list);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    // The button box only emits a signal; without this connection OK would leave the dialog open.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
}
