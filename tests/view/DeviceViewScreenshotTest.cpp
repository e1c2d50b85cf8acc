// Lists a fixture player a quarter full and saves the window as a picture in the build
// folder, for a look at the whole device view.
#include "app/VornicForm.h"
#include "player/UiText.h"
#include "support/FakeDriveTable.h"
#include "support/QuietBoxes.h"
#include "view/DeviceListing.h"
#include "view/FileList.h"
#include "view/StatusPanel.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(DeviceViewScreenshot, ListedPlayerAQuarterFull)
{
    ResetUiTextDefaults();
    QTemporaryDir player;
    const QStringList files = {"Morning Song.ogg", "track.mp3.ogg", "Live At Home.mp3",
                               "voice memo.wav", "cover.jpeg", "notes.txt", "convert.dat",
                               "lyrics.lrc", "Grüße.ogg"};
    for (const QString& name : files) {
        QFile f(player.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(300 * 1024, 'x'));
    }
    QDir(player.path()).mkdir("Music");

    FakeDriveTable drives;
    const qint64 total = qint64(1) << 32;
    drives.plug('E', player.path(), DriveSpace{total / 4 * 3, total}, "PLAYER");
    TVornicForm form(drives);  // finds the fixture's marker and loads its (junk) language file
    QuietBoxes(form.boxes());
    ResetUiTextDefaults();
    form.show();
    form.session().attach('E');
    RefreshDeviceView(form, DriveRoot(drives, 'E'));

    EXPECT_EQ(form.fileList()->rowCount(), 7);  // no folder, no .txt, no .dat
    const QImage shot = form.grab().toImage();
    EXPECT_EQ(shot.pixelColor(95, 305), QColor(128, 0, 0));
    ASSERT_TRUE(QDir().mkpath(TUNEWELL_SCREENSHOT_DIR));
    const QString path = QStringLiteral(TUNEWELL_SCREENSHOT_DIR "/device-view.png");
    EXPECT_TRUE(shot.save(path)) << path.toStdString();
    form.session().attach('Z');
}
