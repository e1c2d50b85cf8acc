// Names are shown as typed, never as markup: the boxes, a queued row's tooltip, the drive
// and chart tooltips, the window's title and a desktop notification, each fed names with
// markup and with an image whose source is a named pipe. A watchdog beside the test
// notices any reader of the pipe and lets it go (so a fault fails the test rather than
// hanging it for good).
#include "app/DesktopNotifications.h"
#include "app/DriveLink.h"
#include "app/VornicForm.h"
#include "app/MessageBox.h"
#include "app/MessageListBox.h"
#include "player/UiText.h"
#include "support/FakeDriveTable.h"
#include "support/QuietBoxes.h"
#include "support/TestFiles.h"
#include "view/FileList.h"
#include "view/StatusPanel.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHelpEvent>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QToolTip>
#include <QTreeView>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {
using namespace std::chrono_literals;

// Watches a named pipe from a thread of its own: whoever opens it to read is noticed and
// given an end of file at once.
class PipeWatch {
public:
    explicit PipeWatch(const QString& path) : m_path(QFile::encodeName(path)), m_thread([this] { run(); }) {}
    ~PipeWatch()
    {
        m_stop = true;
        m_thread.join();
    }
    bool opened() const { return m_opened; }

private:
    void run()
    {
        while (!m_stop) {
            // Without a reader this fails (ENXIO); with one it succeeds, and closing it
            // again ends the reader's wait.
            const int fd = ::open(m_path.constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) {
                m_opened = true;
                ::close(fd);
            }
            std::this_thread::sleep_for(10ms);
        }
    }

    QByteArray m_path;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_opened{false};
    std::thread m_thread;  // last: starts once the rest is there
};

// What a label or a tooltip shows of 'text' in the format it was given: markup is read
// as Qt reads it, plain text as it is.
QString shown(const QString& text, Qt::TextFormat format = Qt::AutoText)
{
    if (format == Qt::PlainText || (format == Qt::AutoText && !Qt::mightBeRichText(text)))
        return text;
    QTextDocument document;
    document.setHtml(text);
    return document.toPlainText();
}
QString shown(const QLabel* label) { return shown(label->text(), label->textFormat()); }

template <class Box>
Box* openBox()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<Box*>(w); box && box->isVisible())
            return box;
    return nullptr;
}

// The tooltip on screen, drawn (which lays its text out and loads what it refers to).
QString tooltipShown()
{
    if (!QToolTip::isVisible())
        return QStringLiteral("(no tooltip)");
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->inherits("QTipLabel"))
            w->grab();
    return shown(QToolTip::text());
}

class PlainNames : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        pipe = dir.filePath("pipe");
        ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        QString entities = pipe;
        entities.replace(QLatin1Char('/'), QLatin1String("&#47;"));
        names = {
            QStringLiteral("<h1><font color=red>BIG"),
            "<img src=\"" + pipe + "\">",
            "<img src=\"" + entities + "\">",  // as a folder's name can hold it
            "<img src=\"file://" + pipe + "\">x",
            QStringLiteral("a &amp; b <b>c</b> &lt;d&gt;"),
        };
        watch = std::make_unique<PipeWatch>(pipe);
    }
    void TearDown() override
    {
        QToolTip::hideText();
        watch.reset();
    }

    QTemporaryDir dir;
    QString pipe;
    QStringList names;
    std::unique_ptr<PipeWatch> watch;
};

TEST_F(PlainNames, BoxesShowNamesAsTyped)
{
    Boxes boxes;
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        const QString text = "There is no music in the folder " + name + ".";
        boxes.show(text);
        QMessageBox* box = openBox<QMessageBox>();
        ASSERT_NE(box, nullptr);
        box->grab();  // laid out and drawn, as on screen
        const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(shown(label), text);
        box->accept();

        boxes.showList(name + " did not reach the player.", {name + ": Player is full"});
        auto* list = openBox<MessageListBox>();
        ASSERT_NE(list, nullptr);
        list->grab();
        const auto* heading = list->findChild<QLabel*>();
        ASSERT_NE(heading, nullptr);
        EXPECT_EQ(shown(heading), name + " did not reach the player.");
        EXPECT_EQ(list->findChild<QTreeWidget*>()->topLevelItem(0)->text(0), name + ": Player is full");
        list->accept();
        QCoreApplication::processEvents();
    }
    EXPECT_FALSE(watch->opened()) << "showing a name opened the pipe it names";
}

TEST_F(PlainNames, QueuedRowTooltipShowsTheWholeNameAsTyped)
{
    TFileList list;
    list.resize(473, 305);
    for (const QString& name : names) {
        const int row = list.addRow();
        list.setCaption(row, name);
        list.setToolTip(row, dir.filePath(name));
    }
    list.setViewStyle(TFileList::vsReport);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    QTreeView* view = list.reportView();
    for (int row = 0; row < int(names.size()); ++row) {
        SCOPED_TRACE(names[row].toStdString());
        // What Qt sends when the pointer rests on the row.
        const QPoint at = view->visualRect(view->model()->index(row, 0)).center();
        QHelpEvent rest(QEvent::ToolTip, at, view->viewport()->mapToGlobal(at));
        QApplication::sendEvent(view->viewport(), &rest);
        EXPECT_EQ(tooltipShown(), dir.filePath(names[row]));
        QToolTip::hideText();
    }
    EXPECT_FALSE(watch->opened()) << "a row's tooltip opened the pipe it names";
}

TEST_F(PlainNames, DriveAndChartTooltipsAndTheTitleShowTheVolumeAsTyped)
{
    ResetUiTextDefaults();
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        QTemporaryDir player;
        WriteFile(player.filePath("convert.dat"), "x\nEnglish\n" + name.toUtf8() + " [*] caption\n");
        FakeDriveTable drives;
        drives.plug('E', player.path(), {}, name);
        TVornicForm form(drives);
        QuietBoxes(form.boxes());
        ASSERT_EQ(form.session().letter(), 'E');
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        const QString volume = DriveToolTip(drives, 'E');
        ASSERT_TRUE(volume.contains(name)) << volume.toStdString();

        TDriveLink* link = form.DriveLinks().at(2);  // E:
        QHelpEvent onLink(QEvent::ToolTip, QPoint(2, 2), link->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(link, &onLink);
        EXPECT_EQ(tooltipShown(), volume);
        QToolTip::hideText();

        const QPoint chart(100, 320);  // inside the free-space chart
        QHelpEvent onChart(QEvent::ToolTip, chart, form.mapToGlobal(chart));
        QApplication::sendEvent(&form, &onChart);
        EXPECT_EQ(tooltipShown(), volume);
        QToolTip::hideText();

        // The language file's caption is the title, whole ("[*]" is no place-holder there).
        EXPECT_EQ(form.windowHandle()->title(), DisplayText(name + " [*] caption"));
    }
    ResetUiTextDefaults();
    EXPECT_FALSE(watch->opened()) << "a tooltip opened the pipe a volume's name names";
}

// A notification service of the tests' own (tests/e2e/notification_daemon.py) on the
// test's session bus, saying it reads markup or not; what it received is in its log.
TEST_F(PlainNames, NotificationsShowNamesAsTypedWhetherTheServiceReadsMarkupOrNot)
{
    if (!QFile::exists(QStringLiteral("/usr/bin/python3")))
        GTEST_SKIP() << "python3 is not installed";
    for (const bool markup : {true, false}) {
        SCOPED_TRACE(markup ? "body-markup" : "plain body");
        const QString log = dir.filePath(markup ? "markup.log" : "plain.log");
        QProcess daemon;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("NOTIFY_CAPABILITIES"), markup ? QStringLiteral("body,body-markup") : QStringLiteral("body"));
        daemon.setProcessEnvironment(env);
        daemon.start(QStringLiteral("/usr/bin/python3"),
                     {QStringLiteral(TUNEWELL_SOURCE_DIR "/tests/e2e/notification_daemon.py"), log});
        if (!daemon.waitForReadyRead(20000) || !daemon.readAll().startsWith("ready"))
            GTEST_SKIP() << "the test's notification service did not start (python3-dbus missing?)";
        for (const QString& name : names)
            ASSERT_TRUE(SendDesktopNotification(QStringLiteral("Tunewell"), name + "\narrived"));
        QStringList received;
        ASSERT_TRUE(QTest::qWaitFor([&] {
            QFile file(log);
            received = file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts)
                                                      : QStringList();
            return received.size() == names.size();
        }, 10000)) << received.join('\n').toStdString();
        for (int i = 0; i < int(names.size()); ++i) {
            const QString body = received[i].section(QLatin1Char('|'), 2).replace(QLatin1String("\\n"), QLatin1String("\n"));
            if (markup) {
                // Read as markup: no tag left, and the escapes give back the name.
                EXPECT_FALSE(body.contains(QLatin1Char('<'))) << body.toStdString();
                QString read = body;
                read.replace(QLatin1String("&lt;"), QLatin1String("<")).replace(QLatin1String("&gt;"), QLatin1String(">"));
                EXPECT_EQ(read.replace(QLatin1String("&amp;"), QLatin1String("&")), names[i] + "\narrived");
            } else {
                EXPECT_EQ(body, names[i] + "\narrived");
            }
        }
        daemon.terminate();
        daemon.waitForFinished(5000);
    }
}
}  // namespace
