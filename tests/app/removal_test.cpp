// Safe removal through the real window, for a player that is a pinned folder (a mount of
// udisks2 is the end-to-end test's): the list's menu, chosen with the mouse, flushes it and
// says so, and the player stays attached; requests like those of "tunewell --eject" get
// the same answer, and one without a player is refused.
#include "app/PlayerRemoval.h"
#include "app/Systray.h"
#include "app/TunewellApplication.h"
#include "app/VornicForm.h"
#include "core/DebugLog.h"
#include "core/MessageBox.h"
#include "core/SharedState.h"
#include "media/MediaRun.h"
#include "platform/DriveTable.h"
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
        setDrives(nullptr);
        setMessageHandler([](const QString&) {});
        ResetUiTextDefaults();
        form = std::make_unique<TVornicForm>();
    }
    void TearDown() override
    {
        form.reset();
        setMessageHandler({});
        media::ReleaseMediaRunState();
        PlayerDrive = 'Z';
        qunsetenv("TUNEWELL_DRIVE_E");
        qunsetenv("TUNEWELL_VOLUME_DIRS");
    }

    QTemporaryDir player, volumes;
    std::unique_ptr<TVornicForm> form;
};

}  // namespace

TEST_F(RemovalTest, APinnedFolderIsFlushedSaysSoAndStaysAttached)
{
    ASSERT_EQ(PlayerDrive, 'E');
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    RefreshDeviceView(*form, DriveRoot('E'));
    QCoreApplication::processEvents();

    // A right-click on the first row, then "Safely remove" with the mouse.
    QAbstractItemView* view = form->FileList->listView();
    ASSERT_TRUE(view->isVisible());
    const QPoint row = view->viewport()->mapTo(form.get(), view->visualRect(form->FileList->model()->index(0, 0)).center());
    const qsizetype logged = DebugLogLines().size();
    QTest::mouseClick(form->windowHandle(), Qt::RightButton, {}, row);
    QMenu* menu = form->PopupMenu1;
    ASSERT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }, 2000)) << "no menu";
    ASSERT_TRUE(form->SafelyRemove1->isEnabled());
    QTest::mouseClick(menu->windowHandle(), Qt::LeftButton, {}, menu->actionGeometry(form->SafelyRemove1).center());
    ASSERT_TRUE(QTest::qWaitFor([this] { return !form->Removal().Active(); }, 5000));

    EXPECT_EQ(StatusLine1, QStringLiteral("All data is written to the player."));
    EXPECT_EQ(StatusLine2, QStringLiteral("It is a folder, not a drive: there is nothing to remove."));
    const QStringList lines = DebugLogLines().mid(logged);
    EXPECT_TRUE(lines.contains(QStringLiteral("Safe removal of E: flushed %1 (a folder, not a volume of its own)")
                                   .arg(QDir::cleanPath(player.path()))))
        << lines.join(QLatin1Char('\n')).toStdString();
    // Still the player: attached, listed, not waiting for another.
    EXPECT_EQ(PlayerDrive, 'E');
    EXPECT_FALSE(form->stateMachineTimer->isActive());
    EXPECT_TRUE(form->FileList->isVisible());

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
    PlayerDrive = 'Z';
    std::optional<std::pair<handover::EjectResult, QString>> answer;
    form->Removal().Request([&answer](handover::EjectResult result, const QString& text) { answer.emplace(result, text); });
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->first, handover::EjectResult::Refused);
    EXPECT_EQ(answer->second, QStringLiteral("The player was not removed: no player is attached"));
    emit form->TrayMenu->aboutToShow();
    EXPECT_FALSE(form->TraySafelyRemove->isEnabled());
    EXPECT_FALSE(form->Removal().Active());
}
