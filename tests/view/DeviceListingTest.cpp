/*
 * Makes real files in a temporary folder, lists them, and compares the rows with what each name
 * and size should give. DeviceListingTest takes the short path, from ReadDeviceFolder to
 * ShowDeviceListing on a bare list, and checks single rows. WindowListingTest goes through
 * RefreshDeviceView on a whole form, so it also sees column captions, status lines, list style and
 * column widths. Raw names and rows are separate lists joined by index alone, so their order must
 * agree. UiText outlives a test, so both fixtures reset it first.
 */
#include "view/DeviceListing.h"

#include "app/VornicForm.h"
#include "platform/SystemDriveTable.h"
#include "support/QuietBoxes.h"
#include "player/UiText.h"
#include "view/FileList.h"

#include <QLocale>
#include <QDir>
#include <QFile>
#include <QListView>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

namespace {
// The name comes as bytes so a test can make names that are not valid text. A failed ASSERT leaves
// this helper and not the calling test, which then goes on without the file.
void makeFile(const QString& folder, const QByteArray& rawName, qint64 size = 0)
{
    const QByteArray path = QFile::encodeName(folder) + '/' + rawName;
    // O_TRUNC lets a test make the same file again: ftruncate then starts from zero and the size
    // is exactly the one asked for.
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0) << path.constData();
    ASSERT_EQ(::ftruncate(fd, size), 0);  // sparse: no blocks are written
    ::close(fd);
}

struct Row {
    QString caption;
    QString size;
    QString info;
    int image;
};

// A folder read into rows and shown in a list of its own, as the window does it.
class DeviceListingTest : public testing::Test {
protected:
    void SetUp() override { ResetUiTextDefaults(); }

    // Replaces names and rows together, so the two stay in step if a test lists more than once.
    void listFolder(const QString& folder)
    {
        DeviceListing listing = ReadDeviceFolder(folder);
        names = std::move(listing.names);
        ShowDeviceListing(list, listing.rows);
    }

    // The listed rows by the raw name behind each, checking that names and rows align.
    QMap<QByteArray, Row> rowsByName()
    {
        // EXPECT, because ASSERT cannot be used in a function that returns a value; the loop below
        // therefore stops at the shorter of the two lists.
        EXPECT_EQ(names.size(), list.rowCount());
        QMap<QByteArray, Row> rows;
        for (int i = 0; i < list.rowCount() && i < names.size(); ++i) {
            const QByteArray& name = names[i];
            // Working the caption out again from the name at the same index shows up a shift or a
            // different sort order between the two lists.
            EXPECT_EQ(list.caption(i), DisplayName(QFile::decodeName(name))) << name.constData();
            rows.insert(name, Row{list.caption(i), list.subItem(i, 0), list.subItem(i, 1), list.imageIndex(i)});
        }
        return rows;
    }

    TFileList list;
    QList<QByteArray> names;
    QTemporaryDir dir;
};

// The window's listing of the player (RefreshDeviceView): its list, the names behind the
// rows, the idle status lines, the list style.
class WindowListingTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The form is already built here, so this reset also undoes texts its construction may
        // have changed. Emptying the status lines makes sure that what a test reads there later
        // was put there by the listing.
        ResetUiTextDefaults();
        QuietBoxes(form.boxes());
        form.session().attach('Z');
        form.statusLines().setFirst({});
        form.statusLines().setSecond({});
    }

    // Declared before the form, which is built on it; members are destroyed in reverse order, so
    // the table also outlives the form.
    SystemDriveTable drives;
    TVornicForm form{drives};
    QTemporaryDir dir;
};
}  // namespace

TEST(DisplayName, StripsTheExtensionAndASecondThreeLetterOne)
{
    // The last extension goes whatever its length, a second one just when it has three letters:
    // "track.mp3.ogg" loses both, "abc.de.ogg" keeps ".de" and "a.b.mp3" keeps ".b". The second
    // need not be a known type, as "a.bcd.ogg" gives "a". A name that is all extension leaves an
    // empty caption.
    const std::pair<const char*, const char*> cases[] = {
        {"song.ogg", "song"},     {"a.b.mp3", "a.b"},   {"track.mp3.ogg", "track"},
        {"abc.de.ogg", "abc.de"}, {"a.bcd.ogg", "a"},   {"x.jpeg", "x"},
        {"noext", "noext"},       {".hidden", ""},      {".ogg", ""},
        {"Grüße.mp3", "Grüße"},   {"a b.c.wav", "a b.c"},
    };
    for (const auto& [name, shown] : cases)
        EXPECT_EQ(DisplayName(QString::fromUtf8(name)), QString::fromUtf8(shown)) << name;
}

TEST_F(DeviceListingTest, ClassesSizesAndSkippedEntries)
{
    const QString root = dir.path();
    // One byte below and exactly at a kilobyte: sizes round down, so 1023 bytes read "0 KB" and
    // 1024 read "1 KB".
    makeFile(root, "SONG.OGG", 1023);
    makeFile(root, "a.mp3", 1024);
    makeFile(root, "b.WAV", 4096);
    makeFile(root, "c.wma");
    makeFile(root, "d.aac");
    makeFile(root, "x.jpeg");
    makeFile(root, ".ogg");
    makeFile(root, ".hidden");
    makeFile(root, "noext");
    // 5 GiB is 5,368,709,120 bytes, beyond 32 bits, hence the qint64 before the shift. Divided by
    // 1024 it gives the 5,242,880 KB expected below.
    makeFile(root, "big.ogg", qint64(5) << 30);
    // The skipped ones, and unfinished files of transfers (the user's look-alikes are listed).
    for (const char* skipped : {"convert.dat", "dev_img.bmp", "setup.EXE", "a.inf", "b.ico",
                                "readme.txt", "c.lnk", ".new_song-a1B2c3.part", ".tunewell-copy-Zz9Yy8"})
        makeFile(root, skipped);
    makeFile(root, "new_song-a1B2c3.ogg");
    // A folder is left out even when its name ends like a music file, and so is the link to a
    // folder made below.
    QDir(root).mkdir("folder.ogg");
    QDir(root).mkdir("sub");
    ASSERT_EQ(::symlink("sub", QFile::encodeName(root + "/link.mp3").constData()), 0);
    ASSERT_EQ(::symlink("a.mp3", QFile::encodeName(root + "/alias.mp3").constData()), 0);

    // Sizes with the digit grouping of the language shown.
    const QLocale saved;
    // The default locale belongs to the whole process, so it is put back straight after the
    // listing, before a check can end the test early.
    QLocale::setDefault(QLocale(QLocale::English));
    listFolder(root + "/");
    QLocale::setDefault(saved);
    const QMap<QByteArray, Row> rows = rowsByName();

    const QList<QByteArray> expectedNames = {"SONG.OGG", "a.mp3", "b.WAV", "c.wma", "d.aac",
                                             "x.jpeg", ".ogg", ".hidden", "noext", "big.ogg",
                                             "alias.mp3", "new_song-a1B2c3.ogg"};
    // The equal count together with the lookups proves that nothing else was listed; the order of
    // the rows is left open.
    EXPECT_EQ(rows.size(), expectedNames.size());
    for (const QByteArray& name : expectedNames)
        EXPECT_TRUE(rows.contains(name)) << name.constData();

    // Info text and image go together: 12 with image 1 for .ogg, 13 with image 2 for the other
    // music types, 14 with image 0 for the rest. Case does not matter, as SONG.OGG and b.WAV show.
    const QString playable = UiText[12], convert = UiText[13], other = UiText[14];
    struct Expect { const char* name; const char* caption; const char* size; QString info; int image; };
    const Expect expects[] = {
        {"SONG.OGG", "SONG", "0 KB", playable, 1},
        {"a.mp3", "a", "1 KB", convert, 2},
        {"b.WAV", "b", "4 KB", convert, 2},
        {"c.wma", "c", "0 KB", convert, 2},
        {"d.aac", "d", "0 KB", convert, 2},
        {"x.jpeg", "x", "0 KB", other, 0},
        {".ogg", "", "0 KB", playable, 1},
        {".hidden", "", "0 KB", other, 0},
        {"noext", "noext", "0 KB", other, 0},
        {"big.ogg", "big", "5,242,880 KB", playable, 1},
        {"alias.mp3", "alias", "1 KB", convert, 2},  // a link to a file shows the file
    };
    for (const Expect& e : expects) {
        const Row r = rows.value(e.name);
        EXPECT_EQ(r.caption, QString::fromUtf8(e.caption)) << e.name;
        EXPECT_EQ(r.size, QString::fromUtf8(e.size)) << e.name;
        EXPECT_EQ(r.info, e.info) << e.name;
        EXPECT_EQ(r.image, e.image) << e.name;
    }
}

TEST_F(DeviceListingTest, NamesThatAreNotUtf8KeepTheirBytes)
{
    // The bytes E9 and FF are not valid UTF-8 here, so decoding this name to text and encoding it
    // again would not give the same bytes back.
    const QByteArray latin1 = "Caf\xe9 \xff.mp3";
    makeFile(dir.path(), latin1, 2048);
    makeFile(dir.path(), "Grüße.ogg");

    listFolder(dir.path());
    const QMap<QByteArray, Row> rows = rowsByName();
    ASSERT_TRUE(rows.contains(latin1));
    EXPECT_EQ(rows.value(latin1).size, QString("2 KB"));
    EXPECT_EQ(rows.value("Grüße.ogg").caption, QString::fromUtf8("Grüße"));
    // The kept name opens the very file, as later file commands need.
    const QByteArray path = QFile::encodeName(dir.path()) + '/' + latin1;
    EXPECT_EQ(::access(path.constData(), F_OK), 0);
}

TEST_F(WindowListingTest, TextsComeFromTheStringTableAtEachListing)
{
    makeFile(dir.path(), "a.ogg");
    // Set after the form was built, so texts read just once at construction would fail the checks
    // below.
    UiText[2] = "Line one";
    UiText[3] = "Line two";
    UiText[9] = "Dateien";
    UiText[10] = "Größe";
    UiText[11] = "Art";
    UiText[12] = "Spielbar";

    RefreshDeviceView(form, dir.path() + "/");
    EXPECT_EQ(form.fileList()->columnCaption(0), QString("Dateien"));
    EXPECT_EQ(form.fileList()->columnCaption(1), QString::fromUtf8("Größe"));
    EXPECT_EQ(form.fileList()->columnCaption(2), QString("Art"));
    ASSERT_EQ(form.fileList()->rowCount(), 1);
    EXPECT_EQ(form.fileList()->subItem(0, 1), QString("Spielbar"));
    EXPECT_EQ(form.statusLines().first(), QString("Line one"));
    EXPECT_EQ(form.statusLines().second(), QString("Line two"));
}

TEST_F(WindowListingTest, EmptyGoneOrMissingRootsListNothingButStillShowTheView)
{
    // The current folder holds a music file: an empty root must not list it.
    QTemporaryDir cwd;
    makeFile(cwd.path(), "here.mp3");
    const QString oldCwd = QDir::currentPath();
    // An empty path can resolve to the current folder, which is why that folder is given a file to
    // find. The setting is process-wide and is put back at the end.
    QDir::setCurrent(cwd.path());

    QTemporaryDir empty;
    // A folder with nothing in it, one that was never made, and a null string.
    const QString roots[] = {empty.path(), dir.path() + "/gone", QString()};
    for (const QString& root : roots) {
        makeFile(dir.path(), "old.ogg");
        RefreshDeviceView(form, dir.path());  // an earlier listing that must not survive
        ASSERT_EQ(form.fileList()->rowCount(), 1);
        // Report style, a hidden list and an empty first line are each the opposite of what the
        // listing must leave behind.
        form.fileList()->setViewStyle(TFileList::vsReport);
        form.fileList()->hide();
        form.statusLines().setFirst({});

        RefreshDeviceView(form, root);
        EXPECT_EQ(form.fileList()->rowCount(), 0) << root.toStdString();
        EXPECT_TRUE(form.deviceFileNames().isEmpty());
        EXPECT_EQ(form.statusLines().first(), UiText[2]);
        EXPECT_EQ(form.statusLines().second(), UiText[3]);
        EXPECT_EQ(form.fileList()->viewStyle(), TFileList::vsList);
        EXPECT_FALSE(form.fileList()->isHidden());
    }
    QDir::setCurrent(oldCwd);
}

TEST_F(WindowListingTest, ListStyleShowsWholeCaptionsAfterEachListing)
{
    form.show();
    TFileList* list = form.fileList();
    list->show();
    // The view sizes items from one sample row; the widest caption is first, not last.
    const QList<QList<TFileRow>> listings = {
        {{"A rather long name", "", "", 1}, {"x", "", "", 1}},
        {{"y", "", "", 1}, {"An even longer name for a song", "", "", 2}, {"z", "", "", 0}},
    };
    for (const QList<TFileRow>& rows : listings) {
        // The second listing has a wider caption than the first, so item widths kept from the
        // earlier rows would be too small.
        list->setRows(rows);
        QListView* view = list->listView();
        // Lays the items out at once; otherwise the view may wait for the event loop and
        // visualRect would give old positions.
        view->doItemsLayout();
        const QFontMetrics metrics(view->font());
        for (int row = 0; row < list->rowCount(); ++row) {
            const QString caption = list->caption(row);
            const QRect rect = view->visualRect(list->model()->index(row, 0));
            EXPECT_GE(rect.width(), metrics.horizontalAdvance(caption) + 16) << caption.toStdString();
        }
    }
}

TEST_F(WindowListingTest, ReportColumnsKeepTheirWidthsAcrossListings)
{
    TFileList* list = form.fileList();
    // Taken before any listing. The two refreshes then run once from the starting style and once
    // from report style, as the switch between them could reset the widths.
    const int widths[] = {list->columnWidth(0), list->columnWidth(1), list->columnWidth(2)};
    makeFile(dir.path(), "a.ogg");
    RefreshDeviceView(form, dir.path());
    list->setViewStyle(TFileList::vsReport);
    RefreshDeviceView(form, dir.path());
    for (int c = 0; c < TFileList::ColumnCount; ++c)
        EXPECT_EQ(list->columnWidth(c), widths[c]) << c;
    // Pins the starting value too, since the comparison above would also pass if the widths were
    // wrong from the start.
    EXPECT_EQ(widths[0], 280);
}
