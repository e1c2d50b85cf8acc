// The tray icon component against a recording notification area.
#include "app/Images.h"
#include "app/MessageBox.h"
#include "app/Systray.h"
#include "app/TunewellApplication.h"
#include "app/Version.h"
#include "app/VornicForm.h"
#include "platform/SystemDriveTable.h"
#include "transfer/TransferRun.h"

#include <QImage>
#include <QMenu>
#include <QPixmap>
#include <gtest/gtest.h>

#include <memory>

namespace {

struct TrayRecord {
    QStringList calls;  // "add <tip>", "modify <tip>", "remove", "popup"
    QList<QImage> icons;  // the icon of every add / modify, as a 32 x 32 image
    QMenu* poppedUp = nullptr;
    bool available = true;
};

class RecordingTray : public TrayBackend {
public:
    explicit RecordingTray(std::shared_ptr<TrayRecord> record)
        : m_record(std::move(record))
    {
    }
    bool available() const override { return m_record->available; }
    void add(const QIcon& icon, const QString& tip) override
    {
        m_record->calls << QStringLiteral("add ") + tip;
        m_record->icons << icon.pixmap(32).toImage();
    }
    void modify(const QIcon& icon, const QString& tip) override
    {
        m_record->calls << QStringLiteral("modify ") + tip;
        m_record->icons << icon.pixmap(32).toImage();
    }
    void remove() override { m_record->calls << QStringLiteral("remove"); }
    void notify(const QIcon&, const QString& title, const QString& text) override
    {
        m_record->calls << QStringLiteral("notify ") + title + QStringLiteral(": ") + text;
    }
    void popup(QMenu* menu) override
    {
        m_record->calls << QStringLiteral("popup");
        m_record->poppedUp = menu;
    }

private:
    std::shared_ptr<TrayRecord> m_record;
};

class SystrayTest : public testing::Test {
protected:
    void SetUp() override
    {
        app = TunewellApplication::instance();
        ASSERT_NE(app, nullptr);
        form = std::make_unique<TVornicForm>(drives);
        form->boxes().setHandler([](const QString&) {});  // showing the window may run the encoder check
        form->show();
        // Replaces the form's own tray icon as the owner of the minimise / restore events.
        tray = new TSystray(form.get(), std::make_unique<RecordingTray>(record));
    }
    void TearDown() override
    {
        app->Restore();
        form.reset();
    }

    std::shared_ptr<TrayRecord> record = std::make_shared<TrayRecord>();
    TunewellApplication* app = nullptr;
    SystemDriveTable drives;
    std::unique_ptr<TVornicForm> form;
    TSystray* tray = nullptr;  // owned by the form
};

TEST_F(SystrayTest, MinimiseShowsIconOnceAndHidesWindowRestoreUndoesIt)
{
    EXPECT_FALSE(tray->IconShown());
    app->Restore();  // not minimised: nothing to undo
    EXPECT_TRUE(record->calls.isEmpty());

    app->Minimize();
    app->Minimize();
    tray->AppMinimized();
    EXPECT_EQ(record->calls, QStringList{QStringLiteral("add ")});
    EXPECT_TRUE(tray->IconShown());
    EXPECT_TRUE(form->isHidden());  // the icon is the way back

    app->Restore();
    EXPECT_EQ(record->calls, (QStringList{QStringLiteral("add "), QStringLiteral("remove")}));
    EXPECT_FALSE(tray->IconShown());
    EXPECT_FALSE(form->isHidden());
    tray->AppRestored();  // icon already gone: the area is left alone
    EXPECT_EQ(record->calls.size(), 2);
}

TEST_F(SystrayTest, WithoutNotificationAreaMinimisingKeepsWindowReachable)
{
    record->available = false;
    app->Minimize();
    EXPECT_TRUE(tray->IconShown());
    EXPECT_FALSE(form->isHidden());
    app->Restore();
    EXPECT_FALSE(tray->IconShown());
    EXPECT_FALSE(form->isHidden());
}

// The window, the tray and the desktop's menu show one picture: the icon files that are
// installed into the icon theme, at every size.
TEST(MainIconTest, IsTheInstalledIconFilesAtEverySize)
{
    const QIcon icon = MainIcon();
    for (const int size : {16, 32, 48, 64, 128, 256}) {
        const QString file = QStringLiteral(TUNEWELL_SOURCE_DIR "/data/icons/hicolor/%1x%1/apps/" TUNEWELL_APP_ID ".png").arg(size);
        const QImage expected(file);
        ASSERT_FALSE(expected.isNull()) << file.toStdString();
        // Compared premultiplied, the form in which the icon keeps its pixels.
        const QImage shown = icon.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        EXPECT_EQ(shown.size(), expected.size()) << size;
        EXPECT_TRUE(shown == expected.convertToFormat(QImage::Format_ARGB32_Premultiplied)) << size;
    }
    EXPECT_EQ(MainIconPixmap().size(), QSize(32, 32));
}

TEST_F(SystrayTest, HintAndIconUpdateAShownIconAndAreStoredWhileAbsent)
{
    tray->SetHint(QStringLiteral("first"));
    tray->SetHint(QStringLiteral("first"));
    EXPECT_TRUE(record->calls.isEmpty());  // absent: only stored

    app->Minimize();
    ASSERT_EQ(record->calls, QStringList{QStringLiteral("add first")});
    // Empty Icon: the program's own icon.
    EXPECT_EQ(record->icons.back(), MainIcon().pixmap(32).toImage());

    tray->SetHint(QStringLiteral("second"));
    tray->SetHint(QStringLiteral("second"));  // unchanged: no update
    QPixmap red(32, 32);
    red.fill(Qt::red);
    tray->SetIcon(QIcon(red));
    EXPECT_EQ(record->calls, (QStringList{QStringLiteral("add first"), QStringLiteral("modify second"),
                                          QStringLiteral("modify second")}));
    EXPECT_EQ(record->icons.back(), red.toImage());

    tray->SetHint(QString());
    EXPECT_EQ(record->calls.back(), QStringLiteral("modify "));
}

TEST_F(SystrayTest, LongHintIsCutTo127Characters)
{
    tray->SetHint(QString(200, QLatin1Char('x')));
    EXPECT_EQ(tray->Hint().size(), 200);
    app->Minimize();
    EXPECT_EQ(record->calls.value(0), QStringLiteral("add ") + QString(127, QLatin1Char('x')));

    // A cut never leaves half of a character outside the basic plane.
    const QString note = QString::fromUtf8("\xF0\x9D\x84\x9E");  // U+1D11E, two UTF-16 units
    tray->SetHint(QString(126, QLatin1Char('y')) + note + note);
    EXPECT_EQ(tray->ShownTip(), QString(126, QLatin1Char('y')));
}

TEST_F(SystrayTest, ClicksMapToEventsInOrder)
{
    QStringList fired;
    tray->OnLeftClick = [&](QObject* sender) { fired << "left"; EXPECT_EQ(sender, tray); };
    tray->OnDblClick = [&](QObject*) { fired << "double"; };
    tray->OnRightClick = [&](QObject*) { fired << "right"; };

    using R = QSystemTrayIcon::ActivationReason;
    const struct {
        QList<R> reasons;
        QStringList expected;
    } cases[] = {
        {{R::Trigger}, {"left"}},
        {{R::Context}, {"right"}},
        {{R::MiddleClick}, {}},
        {{R::Unknown}, {}},
        // A desktop that reports only the double click.
        {{R::DoubleClick}, {"left", "double"}},
        // A desktop that reports the first press on its own: it still counts once.
        {{R::Trigger, R::DoubleClick}, {"left", "double"}},
        {{R::Trigger, R::DoubleClick, R::DoubleClick}, {"left", "double", "left", "double"}},
    };
    for (const auto& c : cases) {
        fired.clear();
        for (R reason : c.reasons)
            tray->TrayActivated(reason);
        EXPECT_EQ(fired, c.expected) << "case " << (&c - cases) << ": " << fired.join(",").toStdString();
    }

    tray->SetEnabled(false);
    fired.clear();
    for (R reason : {R::Trigger, R::DoubleClick, R::Context})
        tray->TrayActivated(reason);
    EXPECT_TRUE(fired.isEmpty());
}

TEST_F(SystrayTest, DefaultClicksRestoreAndOpenTheMenu)
{
    app->Minimize();
    ASSERT_TRUE(app->IsMinimized());
    tray->TrayActivated(QSystemTrayIcon::DoubleClick);  // the press restores, the double click finds nothing
    EXPECT_FALSE(app->IsMinimized());
    EXPECT_FALSE(tray->IconShown());
    EXPECT_EQ(record->calls, (QStringList{QStringLiteral("add "), QStringLiteral("remove")}));

    tray->TrayActivated(QSystemTrayIcon::Context);  // no menu: nothing
    EXPECT_EQ(record->calls.size(), 2);

    auto* menu = new QMenu;
    tray->SetPopupMenu(menu);
    tray->TrayActivated(QSystemTrayIcon::Context);
    EXPECT_EQ(record->calls.back(), QStringLiteral("popup"));
    EXPECT_EQ(record->poppedUp, menu);
    delete menu;
    EXPECT_EQ(tray->PopupMenu(), nullptr);  // the component forgets a destroyed menu
    tray->TrayActivated(QSystemTrayIcon::Context);
    EXPECT_EQ(record->calls.size(), 3);
}

TEST_F(SystrayTest, DisabledComponentLeavesTheAreaAloneUntilEnabled)
{
    tray->SetEnabled(false);
    app->Minimize();
    EXPECT_TRUE(record->calls.isEmpty());
    EXPECT_FALSE(form->isHidden());

    tray->SetEnabled(true);  // minimised: the icon comes and the window goes
    EXPECT_EQ(record->calls, QStringList{QStringLiteral("add ")});
    EXPECT_TRUE(form->isHidden());
    tray->SetEnabled(false);
    EXPECT_EQ(record->calls.back(), QStringLiteral("remove"));
    EXPECT_FALSE(form->isHidden());

    app->Restore();
    tray->SetEnabled(true);  // not minimised: only stored
    EXPECT_EQ(record->calls.size(), 2);
}

TEST_F(SystrayTest, DestroyingTheComponentRemovesAShownIcon)
{
    app->Minimize();
    delete tray;
    EXPECT_EQ(record->calls, (QStringList{QStringLiteral("add "), QStringLiteral("remove")}));
    app->Restore();  // the events no longer reach the destroyed component
    app->Minimize();
    EXPECT_EQ(record->calls.size(), 2);
}

}  // namespace

namespace {

// What a transfer pass did is always in the status panel (a screen reader reads it there)
// and also a notification where the desktop takes them.
TEST_F(SystrayTest, APassSummaryIsAStatusLineAndANotificationWhereThereIsOne)
{
    form->setTrayIcon(tray);
    form->statusLines().setFirst({});
    emit form->Run().finished(TransferOutcome{QStringLiteral("12 files on the player, 3 already there"), {}, {}, 0});
    EXPECT_EQ(record->calls, QStringList{QStringLiteral("notify Tunewell: 12 files on the player, 3 already there")});
    EXPECT_EQ(form->statusLines().first(), QStringLiteral("12 files on the player, 3 already there"));

    record->available = false;
    emit form->Run().finished(TransferOutcome{QStringLiteral("1 file on the player"), {}, {}, 0});
    EXPECT_EQ(record->calls.size(), 1);
    EXPECT_EQ(form->statusLines().first(), QStringLiteral("1 file on the player"));
}

}  // namespace
