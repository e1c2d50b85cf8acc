// Safe removal through the real window, for a player that is a pinned folder (a mount of
// udisks2 is the end-to-end test's): the list's menu, chosen with the mouse, flushes it and
// says so, and the player stays attached; requests like those of "tunewell --eject" get
// the same answer, and one without a player is refused.
#include "app/PlayerRemoval.h"
#include "app/Systray.h"
#include "app/TunewellApplication.h"
#include "app/PlayerWatcher.h"
#include "app/VornicForm.h"
#include "support/WindowControls.h"
#include "core/DebugLog.h"
#include "app/MessageBox.h"
#include "media/MediaRun.h"
#include "platform/SystemDriveTable.h"
#include "platform/FileOps.h"
#include "player/UiText.h"
#include "view/DeviceListing.h"
#include "view/FileList.h"

#include <QAbstractItemView>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QListView>
#include <QMenu>
#include <QStandardItemModel>
#include <QStyleHints>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

class RemovalTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(player.isValid() && volumes.isValid());
        QFile marker(player.filePath(QStringLiteral("convert.dat")));
        ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
        marker.write("x\nEnglish\nRemoval test player\n");
        marker.close();
        QFile song(player.filePath(QStringLiteral("song.ogg")));
        ASSERT_TRUE(song.open(QIODevice::WriteOnly));
        song.write("OggS");
        song.close();
        // The real drive table, with the player pinned to E: and no volume folder.
        qputenv("TUNEWELL_DRIVE_E", QFile::encodeName(player.path()));
        qputenv("TUNEWELL_VOLUME_DIRS", QFile::encodeName(volumes.path()));
        ResetUiTextDefaults();
        form = std::make_unique<TVornicForm>(drives);
        form->boxes().setHandler([](const QString&) {});
    }
    void TearDown() override
    {
        form.reset();
        qunsetenv("TUNEWELL_DRIVE_E");
        qunsetenv("TUNEWELL_VOLUME_DIRS");
    }

    QTemporaryDir player, volumes;
    SystemDriveTable drives;
    std::unique_ptr<TVornicForm> form;
};

}  // namespace

TEST_F(RemovalTest, APinnedFolderIsFlushedSaysSoAndStaysAttached)
{
    ASSERT_EQ(form->session().letter(), 'E');
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    RefreshDeviceView(*form, DriveRoot(drives, 'E'));
    QCoreApplication::processEvents();

    // A right-click on the first row, then "Safely remove" with the mouse.
    QAbstractItemView* view = form->fileList()->listView();
    ASSERT_TRUE(view->isVisible());
    const QPoint row = view->viewport()->mapTo(form.get(), view->visualRect(form->fileList()->model()->index(0, 0)).center());
    const qsizetype logged = form->log().lines().size();
    QTest::mouseClick(form->windowHandle(), Qt::RightButton, {}, row);
    QMenu* menu = control<QMenu>(*form, "PopupMenu1");
    ASSERT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }, 2000)) << "no menu";
    ASSERT_TRUE(control<QAction>(*form, "SafelyRemove1")->isEnabled());
    QTest::mouseClick(menu->windowHandle(), Qt::LeftButton, {}, menu->actionGeometry(control<QAction>(*form, "SafelyRemove1")).center());
    ASSERT_TRUE(QTest::qWaitFor([this] { return !form->Removal().Active(); }, 5000));

    EXPECT_EQ(form->statusLines().first(), QStringLiteral("All data is written to the player."));
    EXPECT_EQ(form->statusLines().second(), QStringLiteral("It is a folder, not a drive: there is nothing to remove."));
    const QStringList lines = form->log().lines().mid(logged);
    EXPECT_TRUE(lines.contains(QStringLiteral("Safe removal of E: flushed %1 (a folder, not a volume of its own)")
                                   .arg(QDir::cleanPath(player.path()))))
        << lines.join(QLatin1Char('\n')).toStdString();
    // Still the player: attached, listed, not waiting for another.
    EXPECT_EQ(form->session().letter(), 'E');
    EXPECT_FALSE(form->Watcher().waiting());
    EXPECT_TRUE(form->fileList()->isVisible());

    // Two requests at once (two "--eject"): both get the one answer.
    std::vector<std::pair<handover::EjectResult, QString>> answers;
    const auto record = [&answers](handover::EjectResult result, const QString& text) { answers.emplace_back(result, text); };
    form->Removal().Request(record);
    form->Removal().Request(record);
    ASSERT_TRUE(QTest::qWaitFor([&answers] { return answers.size() == 2; }, 5000));
    for (const auto& [result, text] : answers) {
        EXPECT_EQ(result, handover::EjectResult::Written);
        EXPECT_EQ(text, QStringLiteral("All data is written to the player. It is a folder, not a drive: there is nothing to remove."));
    }
}

TEST_F(RemovalTest, WithoutAPlayerARequestIsRefusedAndTheMenusOfferNoRemoval)
{
    form->session().attach('Z');
    std::optional<std::pair<handover::EjectResult, QString>> answer;
    form->Removal().Request([&answer](handover::EjectResult result, const QString& text) { answer.emplace(result, text); });
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->first, handover::EjectResult::Refused);
    EXPECT_EQ(answer->second, QStringLiteral("The player was not removed: no player is attached"));
    control<QMenu>(*form, "TrayMenu")->popup(QPoint(100, 100));  // opened as the tray opens it
    control<QMenu>(*form, "TrayMenu")->hide();
    EXPECT_FALSE(control<QAction>(*form, "TraySafelyRemove")->isEnabled());
    EXPECT_FALSE(form->Removal().Active());
}

// A removal asked for while a transfer runs: the status lines say that it waits, a file
// dropped meanwhile does not join the transfer, and it goes only after the removal.
TEST_F(RemovalTest, ARemovalThatWaitsForATransferSaysSoAndHoldsNewDrops)
{
    ASSERT_EQ(form->session().letter(), 'E');
    QTemporaryDir music;
    const QString big = music.filePath(QStringLiteral("big.lrc")), late = music.filePath(QStringLiteral("late.lrc"));
    {
        QFile file(big);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.resize(qint64(256) << 20));
        QFile lyrics(late);
        ASSERT_TRUE(lyrics.open(QIODevice::WriteOnly) && lyrics.write("[00:01.00] la\n") > 0);
    }
    const qsizetype logged = form->log().lines().size();
    bool busy = false, lateJoined = true;
    QString line1, line2;
    std::optional<handover::EjectResult> result;
    // The first drop runs its pass from the event loop; the second call comes in that pass.
    QTimer::singleShot(0, form.get(), [&] { form->Run().WMDropFiles({big}); });
    // Once the copy is under way (the pass reads the player's index first), inside the
    // pass: the removal is asked for and another file dropped.
    QTimer underWay;
    underWay.setInterval(20);
    QObject::connect(&underWay, &QTimer::timeout, form.get(), [&] {
        if (!form->statusLines().first().contains(QStringLiteral("big.lrc")) && !form->statusLines().second().contains(QStringLiteral("big.lrc")))
            return;
        underWay.stop();
        busy = form->Run().QueueBusy();
        form->Removal().Request([&result](handover::EjectResult r, const QString&) { result = r; });
        line1 = form->statusLines().first();
        line2 = form->statusLines().second();
        form->Run().WMDropFiles({late});
        lateJoined = form->Run().TransferQueue().contains(late);
    });
    underWay.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return result && !form->Run().QueueBusy() && QFile::exists(player.filePath(QStringLiteral("late.lrc"))); }, 30000));
    EXPECT_TRUE(busy);
    EXPECT_EQ(line1, QStringLiteral("The player will be removed when the transfer ends."));
    EXPECT_TRUE(line2.contains(QStringLiteral("big.lrc"))) << line2.toStdString();
    EXPECT_FALSE(lateJoined) << "a file dropped while the removal waited joined the transfer";
    EXPECT_EQ(*result, handover::EjectResult::Written);
    const QStringList lines = form->log().lines().mid(logged);
    const auto at = [&lines](const QString& start) {
        for (qsizetype i = 0; i < lines.size(); ++i)
            if (lines.at(i).contains(start))
                return i;
        return qsizetype(-1);
    };
    const qsizetype removal = at(QStringLiteral("Safe removal of E: flushed")), lateStart = at(late + QStringLiteral(" -> "));
    ASSERT_GE(removal, 0) << lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_GT(lateStart, removal) << lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(FileSizeOf(player.filePath(QStringLiteral("big.lrc"))), std::uint64_t(256) << 20);
}
