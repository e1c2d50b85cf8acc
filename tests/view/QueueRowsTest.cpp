/*
 * Drives five queue entries through QueueRows into a plain list and checks the texts left in each
 * row. Entries are addressed by the index given to queued, so begin and queued come before
 * progress and ended.
 */
#include "view/QueueRows.h"

#include "view/FileList.h"

#include <gtest/gtest.h>

// How each way an entry can end reads in its row: the size column holds what was written
// or nothing, the Info column how it ended.
TEST(QueueRows, TheSizeColumnHoldsASizeOrNothingAndTheOutcomeGoesToInfo)
{
    TFileList list;
    QueueRows rows(list);
    rows.begin();
    const QStringList sources = {"/m/a.mp3", "/m/b.mp3", "/m/c.ogg", "/m/d.mp3", "/m/e.mp3"};
    for (int i = 0; i < sources.size(); ++i)
        rows.queued(i, sources[i]);
    // Progress borrows the size column, so ended must replace it: entry 3 gets "12K 3%" below and
    // still ends with an empty size.
    rows.progress(0, "2,830K 45%");
    EXPECT_EQ(list.subItem(0, 0), "2,830K 45%");
    EXPECT_EQ(list.subItem(0, 1), "Transcoding...");

    rows.ended(0, QueueRows::Outcome::Written, "6,012K", "OK");
    rows.ended(1, QueueRows::Outcome::Failed, QString(), "Damaged or unreadable file");
    rows.ended(2, QueueRows::Outcome::Skipped, QString(), "Already on the player");
    rows.progress(3, "12K 3%");
    rows.ended(3, QueueRows::Outcome::Stopped, QString(), "Stopped");
    rows.flush();

    // The last entry is never started and keeps its queued texts, "?" and "Queued...".
    const QList<QStringList> expected = {
        {"/m/a.mp3", "6,012K", "OK"},
        {"/m/b.mp3", "", "Damaged or unreadable file"},
        {"/m/c.ogg", "", "Already on the player"},
        {"/m/d.mp3", "", "Stopped"},
        {"/m/e.mp3", "?", "Queued..."},
    };
    // ASSERT, because the loop indexes expected by the list's own row count.
    ASSERT_EQ(list.rowCount(), int(expected.size()));
    for (int r = 0; r < list.rowCount(); ++r)
        EXPECT_EQ((QStringList{list.caption(r), list.subItem(r, 0), list.subItem(r, 1)}), expected[r]) << r;
    EXPECT_EQ(list.columnCaption(0), "Queue");
    EXPECT_EQ(list.viewStyle(), TFileList::vsReport);
}
