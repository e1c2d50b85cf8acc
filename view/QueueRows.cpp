/*
 * Shows a transfer queue in the shared file list while keeping its own copy of each entry's
 * caption and two texts, index for index with the list's rows. A pass starts with begin(), which
 * empties both; queued() then adds entries, and the later status calls go through show(). Before
 * writing, queued(), show() and flush() compare row counts and rebuild the list from the copy if
 * it has fallen short.
 */
#include "view/QueueRows.h"

#include "view/FileList.h"

#include <QCoreApplication>

namespace {
// Looks the text up at each call; the context must match the one in the QT_TRANSLATE_NOOP marks.
QString rowText(const char* source) { return QCoreApplication::translate("QueueRows", source); }
}  // namespace

QueueRows::QueueRows(TFileList& list, QObject* parent) : QObject(parent), m_list(list) {}

void QueueRows::begin()
{
    m_rows.clear();
    list().clearRows();
    list().setColumnCaption(0, rowText(QT_TRANSLATE_NOOP("QueueRows", "Queue")));
    list().setViewStyle(TFileList::vsReport);
}

// The list was emptied by someone else (a listing) while the pass ran: every row anew.
void QueueRows::redrawIfEmptied()
{
    if (list().rowCount() >= int(m_rows.size()))
        return;
    list().clearRows();
    list().setViewStyle(TFileList::vsReport);
    for (const Row& row : m_rows) {
        const int r = list().addRow();
        list().setCaption(r, row.caption);
        list().setToolTip(r, row.caption);
        list().setSubItem(r, 0, row.texts[0]);
        list().setSubItem(r, 1, row.texts[1]);
    }
}

void QueueRows::queued(int index, const QString& source)
{
    redrawIfEmptied();
    // Grows copy and list in step, filling gaps: index 3 with one row present adds rows 1, 2 and
    // 3.
    while (int(m_rows.size()) <= index) {
        list().addRow();
        m_rows.push_back({});
    }
    Row& row = m_rows[std::size_t(index)];
    row.caption = source;
    list().setCaption(index, source);
    list().setToolTip(index, source);
    show(index, QStringLiteral("?"), rowText(QT_TRANSLATE_NOOP("QueueRows", "Queued...")));
}

void QueueRows::progress(int index, const QString& figure) { show(index, figure, rowText(QT_TRANSLATE_NOOP("QueueRows", "Transcoding..."))); }

void QueueRows::waiting(int index)
{
    show(index, QStringLiteral("?"), rowText(QT_TRANSLATE_NOOP("QueueRows", "Waiting: the file is still being written")));
}

void QueueRows::ended(int index, Outcome outcome, const QString& size, const QString& reason)
{
    // The first column holds a size or nothing; how the entry ended is told in the second.
    switch (outcome) {
    case Outcome::Written: return show(index, size, rowText(QT_TRANSLATE_NOOP("QueueRows", "OK")));
    case Outcome::Skipped: return show(index, QString(), reason);
    case Outcome::Stopped: return show(index, QString(), rowText(QT_TRANSLATE_NOOP("QueueRows", "Stopped")));
    case Outcome::Failed: return show(index, QString(), reason);
    }
}

// Only what changed is written: a pass of thousands of files rewrites no row that stays
// as it was.
void QueueRows::show(int index, const QString& first, const QString& second)
{
    if (index < 0 || index >= int(m_rows.size()))
        return;
    // Must precede the writes below, since setSubItem() needs the row to exist.
    redrawIfEmptied();
    Row& row = m_rows[std::size_t(index)];
    const QString* texts[2] = {&first, &second};
    for (int column = 0; column < 2; ++column) {
        // A null text counts as not yet written, because it would compare equal to an empty one.
        // Going from "40%" to "41%" rewrites column 0 only.
        if (row.texts[column] != *texts[column] || row.texts[column].isNull()) {
            row.texts[column] = *texts[column];
            list().setSubItem(index, column, *texts[column]);
        }
    }
}

void QueueRows::flush()
{
    redrawIfEmptied();
    list().setViewStyle(TFileList::vsReport);
    // Only schedules a repaint; the event loop does the painting.
    list().update();
}
