#include "app/VornicForm.h"
#include "app/RunPresenter.h"
#include "platform/NativePath.h"

#include "app/DriveLink.h"
#include "app/Images.h"
#include "app/PlayerRemoval.h"
#include "app/PlayerWatcher.h"
#include "app/QualitySlider.h"
#include "app/RemovalTexts.h"
#include "app/Systray.h"
#include "app/TunewellApplication.h"
#include "core/AccessibleText.h"
#include "core/DebugLog.h"
#include "app/MessageBox.h"
#include "core/PlainText.h"
#include "media/EncoderCheck.h"
#include "media/JobTexts.h"
#include "media/PlayJob.h"
#include "media/MediaRun.h"
#include "transfer/TransferJobs.h"
#include "media/NominalBitrate.h"
#include "platform/DriveTable.h"
#include "platform/UriList.h"
#include "player/FileHelpers.h"
#include "player/LanguageFile.h"
#include "player/UiText.h"
#include "transfer/FileCommands.h"
#include "transfer/TransferRun.h"
#include "view/DeviceListing.h"
#include "view/FileList.h"
#include "view/StatusPanel.h"
#include "view/StatusText.h"
#include "view/VisibleAccessible.h"

#include <QApplication>
#include <QCheckBox>
#include <QPen>
#include <QPointer>
#include <algorithm>
#include <utility>
#include <QItemSelectionModel>
#include <QStandardItemModel>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QFile>
#include <QImageReader>
#include <QLabel>
#include <QListView>
#include <QLocale>
#include <QMenu>
#include <QShortcut>
#include <QSysInfo>
#include <QMimeData>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSettings>
#include <QTimer>
#include <QToolTip>
#include <QTreeView>
#include <QUrl>

#include <sys/stat.h>

namespace {
QFont tahoma()
{
    QFont f;
    // Tahoma where the machine has it; otherwise a face of similar width.
    f.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("Liberation Sans"),
                   QStringLiteral("DejaVu Sans"), QStringLiteral("sans-serif")});
    f.setPixelSize(11);
    return f;
}

void setTextColour(QWidget* w, const QColor& colour)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, colour);
    pal.setColor(QPalette::Text, colour);
    pal.setColor(QPalette::ButtonText, colour);
    w->setPalette(pal);
}

bool isRegularFile(const QString& path)
{
    struct stat st {};
    return !path.isEmpty() && ::stat(NativePath(path).constData(), &st) == 0
        && S_ISREG(st.st_mode);
}
}  // namespace

QString FormatQuality(int position)
{
    return QLocale().toString(position * 0.1, 'f', 1);
}

QString QualityToolTip(int position)
{
    const int kbps = (media::NominalBitrate(position) + 500) / 1000;
    return QCoreApplication::translate("TVornicForm", "Quality %1, about %2 kbit/s")
        .arg(FormatQuality(position), QString::number(kbps));
}

namespace {
// The user's own settings file (~/.config/tunewell/tunewell.conf).
const QString SettingsName = QStringLiteral("tunewell");
const QString QualityKey = QStringLiteral("transfer/qualityPosition");
constexpr int DefaultQualityPosition = 10;

int RememberedQualityPosition()
{
    const QSettings settings(SettingsName, SettingsName);
    bool ok = false;
    const int position = settings.value(QualityKey, DefaultQualityPosition).toInt(&ok);
    return ok ? position : DefaultQualityPosition;  // out of range: the slider clamps it
}

void RememberQualityPosition(int position)
{
    QSettings settings(SettingsName, SettingsName);
    settings.setValue(QualityKey, position);
}
}  // namespace

TVornicForm::TVornicForm(DriveTable& drives, std::unique_ptr<Translations> translations, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                          | Qt::WindowCloseButtonHint)
    , m_translations(std::move(translations))
    , m_session(drives)
{
    // Before anything can ask for the window's accessible interface.
    ExposeOnlyVisibleChildren(this, QAccessible::Window);
    setObjectName(QStringLiteral("VornicForm"));
    // The application's window operations act on this window; its title set before the
    // window existed ("Tunewell") is the window's icon text.
    if (auto* app = TunewellApplication::instance()) {
        app->SetMainWindow(this);
        setWindowIconText(app->Title());
    }
    setWindowIcon(MainIcon());
    setFixedSize(729, 424);
    move(0, 0);
    setFont(tahoma());
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setAutoFillBackground(true);
    // The panel shows the lines and the chart the attached player: both paint anew when
    // they change.
    connect(&m_statusLines, &StatusLines::changed, this, qOverload<>(&QWidget::update));
    connect(&m_session, &PlayerSession::changed, this, qOverload<>(&QWidget::update));

    m_run = std::make_unique<TransferRun>(m_session, m_log, this);
    m_watcher = new PlayerWatcher(*this, drives, *m_run, *m_translations, this);
    m_commands = std::make_unique<FileCommands>(m_session, *m_run, m_log, [this] { return SelectedDeviceNames(); });
    createControls();
    m_runPresenter = new RunPresenter(*m_run, *FileList, m_statusLines, m_boxes,
                                      [this](const QString& root) { RefreshDeviceView(*this, root); }, this);
    // What the file commands did: a line each in the echo, the player listed again, and
    // files the player kept in the status lines.
    connect(m_commands.get(), &FileCommands::echo, this, [this](const QString& line) { memo1->appendPlainText(line); });
    connect(m_commands.get(), &FileCommands::playerChanged, this, [this](const QString& root) { RefreshDeviceView(*this, root); });
    connect(m_commands.get(), &FileCommands::playbackMade, this, &TVornicForm::watchPlayback, Qt::DirectConnection);
    connect(m_commands.get(), &FileCommands::deleteRefused, this, [this](const QString& first, const QString& second) {
        m_statusLines.set(first, second);
        PaintNow();
    });
    // The services below the window report to it.
    m_log.setConsole(DebugConsole);
    connectWatcher();
    FormCreate();
}

TVornicForm::~TVornicForm() = default;

void TVornicForm::connectWatcher()
{
    // A player found at start-up only brings its picture; one attached later also brings
    // the window back, names the drive in the titles and raises the window over two ticks.
    connect(m_watcher, &PlayerWatcher::attached, this, [this](char letter, bool atStartup) {
        if (atStartup) {
            LoadPlayerPicture(DriveRoot(m_session.drives(), letter));
            return;
        }
        auto* app = TunewellApplication::instance();
        if (app)
            app->Restore();
        const QString caption = QLatin1Char(letter) + QStringLiteral(":\\ - ") + DisplayText(UiText[0]);
        m_lookingForPlayer = false;
        setWindowTitle(PlainWindowTitle(caption));
        if (app)
            app->SetTitle(caption);
        BringToFrontCount = 2;
        // The list of the player's files takes the keyboard, unless the user has put it
        // somewhere since the start.
        if (std::exchange(m_focusToList, false) && (!focusWidget() || focusWidget() == ScrollBar1))
            FileList->setFocus(Qt::OtherFocusReason);
    });
    // A player that went away takes the window to the tray (or the task bar); one removed
    // safely leaves it where the user is looking.
    connect(m_watcher, &PlayerWatcher::lost, this, [this] {
        enterNoPlayerState();
        if (auto* app = TunewellApplication::instance())
            app->Minimize();
    });
    connect(m_watcher, &PlayerWatcher::languageLoaded, this,
            [this] { setWindowTitle(PlainWindowTitle(DisplayText(UiText[0]))); });
    connect(m_watcher, &PlayerWatcher::removedSafely, this, [this] { enterNoPlayerState(); });
}

void TVornicForm::enterNoPlayerState()
{
    FileList->hide();
    m_lookingForPlayer = true;
    auto* app = TunewellApplication::instance();
    if (app)
        app->SetTitle(tr("Tunewell - Looking for player..."));
    // The hint first, so that the icon comes up with it.
    if (TrayIcon)
        TrayIcon->SetHint(tr("Tunewell - Looking for player"));
    BringToFrontCount = 0;
}

void TVornicForm::Timer1Timer()
{
    try {
        m_run->ShowQueueProgress();
        if (BringToFrontCount > 0) {
            if (auto* app = TunewellApplication::instance())
                app->BringToFront();
            --BringToFrontCount;
        }
    } catch (...) {
    }
}

PlayerRemoval& TVornicForm::Removal() { return m_watcher->removal(); }

QLabel* TVornicForm::addLabel(const QString& text, int left, int top, int width, int height)
{
    auto* label = new QLabel(this);
    label->setTextFormat(Qt::PlainText);  // a translation's '<' shows as typed
    label->setText(text);
    label->setGeometry(left, top, width, height);
    label->adjustSize();  // labels size themselves to their text
    return label;
}

TDriveLink* TVornicForm::addDriveLink(const QString& text, int left, int top, int width, int height)
{
    auto* link = new TDriveLink(text, m_session.drives(), this);
    link->setGeometry(left, top, width, height);
    link->adjustSize();
    connect(link, &TDriveLink::clicked, this, [this, link] { m_watcher->pick(link->letter()); });
    link->installEventFilter(this);  // tooltip: the volume behind the letter
    return link;
}

void TVornicForm::createControls()
{
    DeviceImage = new QLabel(this);
    DeviceImage->setObjectName(QStringLiteral("DeviceImage"));
    DeviceImage->setGeometry(8, 8, 201, 233);
    DeviceImage->setAlignment(Qt::AlignCenter);
    DeviceImage->setScaledContents(false);
    DeviceImage->setPixmap(BuiltInNotePicture());

    Label1 = addLabel(QStringLiteral("v0.53b "), 690, 404, 37, 13);
    setTextColour(Label1, QColor(192, 192, 192));  // clSilver
    Label1->installEventFilter(this);

    selectDrive = addDriveLink(QStringLiteral("E:"), 48, 404, 10, 13);
    Label2 = addDriveLink(QStringLiteral("F:"), 64, 404, 10, 13);
    Label3 = addDriveLink(QStringLiteral("G:"), 80, 404, 11, 13);
    Label4 = addDriveLink(QStringLiteral("H:"), 96, 404, 11, 13);
    Label5 = addDriveLink(QStringLiteral("D:"), 32, 404, 11, 13);
    Label6 = addLabel(QString(), 16, 386, 141, 13);
    Label7 = addDriveLink(QStringLiteral("C:"), 16, 404, 11, 13);
    Label8 = addLabel(QString(), 248, 404, 52, 13);
    Label9 = addLabel(QString(), 248, 386, 38, 13);
    Label10 = addLabel(QString(), 472, 404, 21, 13);
    EncodeQuality = addLabel(QStringLiteral("1"), 440, 404, 6, 13);
    Label11 = addDriveLink(QStringLiteral("I:"), 112, 404, 8, 13);
    Label12 = addDriveLink(QStringLiteral("J:"), 128, 404, 9, 13);
    Label13 = addDriveLink(QStringLiteral("K:"), 144, 404, 10, 13);

    FileList = new TFileList(this);
    FileList->setObjectName(QStringLiteral("FileList"));
    FileList->setGeometry(248, 72, 473, 305);
    FileList->setSmallImages(ImageList1Icons());
    FileList->hide();

    DebugConsole = new QPlainTextEdit(this);
    DebugConsole->setObjectName(QStringLiteral("DebugConsole"));
    DebugConsole->setGeometry(248, 72, 473, 305);
    DebugConsole->setFrameShape(QFrame::NoFrame);
    DebugConsole->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    DebugConsole->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    DebugConsole->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    DebugConsole->setPlainText(tr("Debug Console"));
    DebugConsole->hide();

    cbShowDebugInfo = new QCheckBox(this);
    cbShowDebugInfo->setObjectName(QStringLiteral("cbShowDebugInfo"));
    cbShowDebugInfo->setGeometry(600, 384, 129, 17);
    setTextColour(cbShowDebugInfo, QColor(128, 128, 128));  // clGray
    cbShowDebugInfo->hide();
    connect(cbShowDebugInfo, &QCheckBox::clicked, this, [this] { cbShowDebugInfoClick(); });

    memo1 = new QPlainTextEdit(this);
    memo1->setObjectName(QStringLiteral("memo1"));
    memo1->setGeometry(248, 8, 473, 17);
    memo1->hide();  // never shown

    ScrollBar1 = new TQualitySlider(this);
    ScrollBar1->setObjectName(QStringLiteral("ScrollBar1"));
    ScrollBar1->setGeometry(312, 405, 121, 14);
    ScrollBar1->setRange(-10, 100);
    ScrollBar1->setValue(RememberedQualityPosition());
    ScrollBar1->setSingleStep(1);
    ScrollBar1->setPageStep(10);
    ScrollBar1->setFocusPolicy(Qt::StrongFocus);  // the quality can be set from the keyboard
    // A scroll bar's keys run against its value (Right lowers it); for a quality, Right and
    // Up raise it, as on a slider.
    ScrollBar1->setInvertedControls(false);
    connect(ScrollBar1, &QScrollBar::valueChanged, this, [this] { ScrollBar1Change(); });
    ScrollBar1->installEventFilter(this);  // its focus is shown by a frame the window paints
    // Kept for the next start once the slider rests: at each key or click, at the release of a drag.
    connect(ScrollBar1, &QScrollBar::sliderReleased, this, [this] { RememberQualityPosition(ScrollBar1->value()); });

    // The list's two views (only one shows at a time) take its place in the tab order;
    // the quality, then the drive links from C: to K: follow.
    setTabOrder(DebugConsole, FileList->listView());
    setTabOrder(FileList->listView(),
                FileList->reportView());
    setTabOrder(FileList->reportView(), cbShowDebugInfo);
    setTabOrder(cbShowDebugInfo, memo1);
    setTabOrder(memo1, ScrollBar1);
    QWidget* previous = ScrollBar1;
    for (TDriveLink* link : DriveLinks()) {
        setTabOrder(previous, link);
        previous = link;
    }

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    // Stop ends a running transfer; it is offered, greyed, when none runs. Escape stops
    // it from anywhere in the window; the menu shows the key beside the entry only (its
    // own shortcut never fires: the menu never holds the focus).
    Stop1 = PopupMenu1->addAction(QString());
    Stop1->setEnabled(false);
    Stop1->setShortcut(QKeySequence(Qt::Key_Escape));
    Stop1->setShortcutContext(Qt::WidgetShortcut);
    PopupMenu1->addSeparator();
    connect(Stop1, &QAction::triggered, m_run.get(), &TransferRun::StopTransfer);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, m_run.get(), &TransferRun::StopTransfer);
    ConvertKeep = PopupMenu1->addAction(QString());
    Delete1 = PopupMenu1->addAction(QString());
    Play1 = PopupMenu1->addAction(QString());
    Refresh1 = PopupMenu1->addAction(QString());
    PopupMenu1->addSeparator();
    SafelyRemove1 = PopupMenu1->addAction(QString());
    FileList->setPopupMenu(PopupMenu1);
    // The list's keys: they act while the focus is in the list, and the menu shows them.
    const auto listKey = [this](QAction* action, const QList<QKeySequence>& keys) {
        action->setShortcuts(keys);
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        action->setShortcutVisibleInContextMenu(true);
        FileList->addAction(action);
    };
    listKey(Delete1, {QKeySequence(Qt::Key_Delete)});
    listKey(Play1, {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    Stop1->setShortcutVisibleInContextMenu(true);
    // F5 lists the player again from anywhere in the window.
    Refresh1->setShortcut(QKeySequence(Qt::Key_F5));
    Refresh1->setShortcutContext(Qt::WindowShortcut);
    Refresh1->setShortcutVisibleInContextMenu(true);
    addAction(Refresh1);
    connect(Refresh1, &QAction::triggered, this, [this] {
        if (!m_run->QueueBusy() && PlayerAttached())
            RefreshDeviceView(*this, m_session.root());
    });
    connect(SafelyRemove1, &QAction::triggered, this, [this] { Removal().Request(); });
    connect(PopupMenu1, &QMenu::aboutToShow, this, [this] { UpdateCommands(); });
    connect(FileList->listView()->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { UpdateCommands(); });
    connect(FileList->model(), &QAbstractItemModel::modelReset, this, [this] { UpdateCommands(); });
    connect(m_run.get(), &TransferRun::finished, this, [this] { UpdateCommands(); });

    // The tray's menu: the window back (or away), safe removal, and the way out.
    TrayMenu = new QMenu(this);
    TrayMenu->setObjectName(QStringLiteral("TrayMenu"));
    TrayShow = TrayMenu->addAction(QString());
    TraySafelyRemove = TrayMenu->addAction(QString());
    TrayMenu->addSeparator();
    TrayQuit = TrayMenu->addAction(QString());
    connect(TrayShow, &QAction::triggered, this, [this] { ShowOrHide(); });
    connect(TraySafelyRemove, &QAction::triggered, this, [this] {
        // Whoever chose this from the tray may not see the window: the outcome comes as a
        // notification too.
        Removal().Request([this](handover::EjectResult, const QString& text) {
            if (TrayIcon)
                TrayIcon->Notify(text);
        });
    });
    connect(TrayQuit, &QAction::triggered, this, [this] { Quit(); });
    connect(TrayMenu, &QMenu::aboutToShow, this, [this] {
        TrayShow->setText(WindowShown() ? tr("Hide") : tr("Show"));
        UpdateCommands();
    });
    UpdateCommands();
    connect(ConvertKeep, &QAction::triggered, this, [this] { m_commands->ConvertKeepClick(); });
    connect(Delete1, &QAction::triggered, this, [this] { m_commands->Delete1Click(); });
    connect(Play1, &QAction::triggered, this, [this] { m_commands->Play1Click(); });
    connect(this, &TVornicForm::filesDropped, m_run.get(), &TransferRun::WMDropFiles);
    // Files not taken without a player: in the status lines and, where there is one, as a
    // desktop notification.
    connect(m_run.get(), &TransferRun::notTaken, this, [this](const QString& text) {
        m_watcher->ShowNoPlayerNotice(text);
        if (TrayIcon)
            TrayIcon->Notify(text);
    });
    // What a pass did, also when all went well: in the status panel, where a screen reader
    // hears it too, and as a notification where the desktop takes them; what did not
    // arrive in boxes that wait for no one.
    connect(m_run.get(), &TransferRun::finished, this, [this](const TransferOutcome& outcome) {
        if (TrayIcon)
            TrayIcon->Notify(outcome.summary);
        m_statusLines.setFirst(outcome.summary);
        paintNow();
        if (m_closeRequested) {
            // Asked to close while the pass ran: it closes now, and no box holds it up
            // (the log keeps what did not arrive).
            QTimer::singleShot(0, this, &QWidget::close);
            return;
        }
        ShowTransferOutcome(m_boxes, outcome);
    });

    // The painted status lines, readable by screen readers; announced at most every few
    // seconds while a transfer changes them all the time.
    m_statusText = new TStatusText(m_statusLines, m_session, [this] { return m_run->QueueBusy(); }, this);
    m_statusText->setObjectName(QStringLiteral("StatusText"));
    m_statusText->setGeometry(241, 11, 488, 60);

    Timer1 = new QTimer(this);
    Timer1->setInterval(900);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    Timer1->start();
    InstallChartToolTip(this, m_session);  // the chart and its drive label name the volume
    InstallStatusToolTip(this, m_statusLines, m_canvas);  // a status line cut short, whole
    retranslateUi();
    // The rest of the controls by their design names, as the ones above already are.
    const std::pair<QObject*, const char*> named[] = {
        {Label1, "Label1"}, {selectDrive, "selectDrive"}, {Label2, "Label2"}, {Label3, "Label3"},
        {Label4, "Label4"}, {Label5, "Label5"}, {Label6, "Label6"}, {Label7, "Label7"},
        {Label8, "Label8"}, {Label9, "Label9"}, {Label10, "Label10"}, {EncodeQuality, "EncodeQuality"},
        {Label11, "Label11"}, {Label12, "Label12"}, {Label13, "Label13"}, {Timer1, "Timer1"},
        {Stop1, "Stop1"}, {ConvertKeep, "ConvertKeep"}, {Delete1, "Delete1"}, {Play1, "Play1"},
        {Refresh1, "Refresh1"}, {SafelyRemove1, "SafelyRemove1"}, {TrayShow, "TrayShow"},
        {TraySafelyRemove, "TraySafelyRemove"}, {TrayQuit, "TrayQuit"},
    };
    for (const auto& [object, name] : named)
        object->setObjectName(QLatin1String(name));
}

void TVornicForm::setTrayIcon(TSystray* icon)
{
    if (icon == TrayIcon)
        return;
    delete TrayIcon;  // a child of the window
    TrayIcon = icon;
    if (TrayIcon)
        TrayIcon->setParent(this);
}

bool TVornicForm::PlayerAttached() const { return m_session.attached(); }

void TVornicForm::UpdateCommands()
{
    const bool busy = m_run->QueueBusy();
    // The file commands act on a selection of the player's listing.
    const bool selected = !busy && !FileList->isHidden()
        && FileList->listView()->selectionModel()->hasSelection();
    ConvertKeep->setEnabled(selected);
    Delete1->setEnabled(selected);
    Play1->setEnabled(selected);
    Stop1->setEnabled(busy);
    Refresh1->setEnabled(!busy && PlayerAttached());
    // Removal is offered while there is a player to remove.
    const bool removable = m_session.removable();
    SafelyRemove1->setEnabled(removable);
    TraySafelyRemove->setEnabled(removable);
}

bool TVornicForm::WindowShown() const
{
    auto* app = TunewellApplication::instance();
    return isVisible() && !isMinimized() && !(app && app->IsMinimized());
}

void TVornicForm::ShowOrHide()
{
    auto* app = TunewellApplication::instance();
    if (WindowShown()) {
        showMinimized();  // with a tray, the window goes there
        return;
    }
    if (app) {
        app->Restore();
        app->BringToFront();
    } else {
        showNormal();
        raise();
        activateWindow();
    }
}

void TVornicForm::Quit()
{
    m_quitRequested = true;
    close();  // the window closes and the program ends
}

void TVornicForm::retranslateUi()
{
    const QString ownTitle = tr("Tunewell - Drag and Drop Music to your Device!");
    if (windowTitle().isEmpty() || windowTitle() == m_ownTitle)
        setWindowTitle(ownTitle);
    m_ownTitle = ownTitle;
    if (m_lookingForPlayer) {
        if (auto* app = TunewellApplication::instance())
            app->SetTitle(tr("Tunewell - Looking for player..."));
        if (TrayIcon)
            TrayIcon->SetHint(tr("Tunewell - Looking for player"));
    }
    // The captions size themselves to their text, from where they stand.
    const std::pair<QLabel*, QString> captions[] = {
        {Label6, tr("Click to select drive manually:")},
        {Label8, tr("Small, Fast")},
        {Label9, tr("Quality:")},
        {Label10, tr("Best")},
    };
    for (const auto& [label, text] : captions) {
        label->setText(text);
        label->adjustSize();
    }
    cbShowDebugInfo->setText(tr("Show Debugging Info"));
    Stop1->setText(tr("Stop"));
    ConvertKeep->setText(tr("Convert (keep originals)"));
    Delete1->setText(tr("Delete"));
    Play1->setText(tr("Play"));
    Refresh1->setText(tr("List again"));
    SafelyRemove1->setText(QCoreApplication::translate("RemovalText", removal_text::MenuEntry));
    TrayShow->setText(WindowShown() ? tr("Hide") : tr("Show"));
    TraySafelyRemove->setText(SafelyRemove1->text());
    TrayQuit->setText(tr("Quit"));
    ShowQuality();
    setAccessibleNames();
}

void TVornicForm::setAccessibleNames()
{
    // The quality control's name is its quality (ShowQuality).
    SetAccessibleName(this, tr("Tunewell"));
    SetAccessibleName(DeviceImage, tr("Picture of the player"));
    SetAccessibleName(Label8, tr("Lowest quality: small, fast"));
    SetAccessibleName(Label10, tr("Highest quality: best"));
    SetAccessibleName(Label1, tr("Version %1").arg(Label1->text().trimmed()));
    SetAccessibleName(cbShowDebugInfo, cbShowDebugInfo->text());
    SetAccessibleName(DebugConsole, tr("Debug console"));
    SetAccessibleName(memo1, tr("Command echo"));
    SetAccessibleName(PopupMenu1, tr("File commands"));
}

QList<TDriveLink*> TVornicForm::DriveLinks() const
{
    return {Label7, Label5, selectDrive, Label2, Label3, Label4, Label11, Label12, Label13};
}

void TVornicForm::FormCreate()
{
    DeviceFileNames.clear();
    BringToFrontCount = 0;
    TrayIcon = new TSystray(this);
    TrayIcon->SetPopupMenu(TrayMenu);
    // IgnoreException is the application object's own notify().
    m_run->jobFactory().setQualityPosition(ScrollBar1->value());
    setAcceptDrops(true);
    m_log.write(QStringLiteral("Trying to load player bitmap image from dev_img.bmp"));
    LoadPlayerPicture(QDir::currentPath() + QLatin1Char('/'));
    m_session.detach();
    m_watcher->StartupPlayerScan();
}

void TVornicForm::FormShow()
{
    // The keyboard starts in the list of the player's files, or at the quality without one.
    // Without one the list takes it when the first player is listed.
    if (FileList->isVisible()) {
        FileList->setFocus(Qt::OtherFocusReason);
    } else {
        ScrollBar1->setFocus(Qt::OtherFocusReason);
        m_focusToList = true;
    }
    if (EnsureVorbisEncoder(m_run->jobFactory().mediaRuntime()) == EncoderState::Missing)
        m_boxes.show(UiText[1]);
    if (auto* app = TunewellApplication::instance())
        app->BringToFront();
}

// A playback's boxes: while it plays, one box that stops it once closed (saying that
// nothing can be heard when no audio device takes the sound); a file that cannot play
// says why.
void TVornicForm::watchPlayback(media::PlayJob& job)
{
    connect(&job, &media::PlayJob::playing, this, [this, job = QPointer<media::PlayJob>(&job)](bool audible) {
        m_boxes.show(audible ? media::PlayingText(job->source()) : media::NoAudioOutputText(), [job] {
            if (job)
                job->stop();
        });
    });
    connect(&job, &media::PlayJob::refused, this, [this, source = job.source()](TransferFailure failure) {
        m_boxes.show(media::RefusalText(source, failure));
    });
}

void TVornicForm::MyMsgHandler(const QStringList& files)
{
    try {
        if (auto* app = TunewellApplication::instance()) {
            app->Restore();
            app->BringToFront();
        }
    } catch (...) {
    }
    // Handed-over files are taken like a drop: from the event loop, after the reply.
    if (!files.isEmpty())
        QTimer::singleShot(0, this, [this, files] { emit filesDropped(files); });
}

void TVornicForm::Label1DblClick() { cbShowDebugInfo->setVisible(true); }

void TVornicForm::cbShowDebugInfoClick() { DebugConsole->setVisible(cbShowDebugInfo->isChecked()); }

void TVornicForm::ScrollBar1Change()
{
    m_run->jobFactory().setQualityPosition(ScrollBar1->value());
    ShowQuality();
    m_focusToList = false;  // the user is at the quality: the keyboard stays there
    if (!ScrollBar1->isSliderDown())
        RememberQualityPosition(ScrollBar1->value());
}

void TVornicForm::ShowQuality()
{
    EncodeQuality->setText(FormatQuality(ScrollBar1->value()));
    EncodeQuality->adjustSize();
    const QString tip = QualityToolTip(ScrollBar1->value());
    ScrollBar1->setToolTip(tip);
    EncodeQuality->setToolTip(tip);
    // What a screen reader says of the slider and its figure: the quality and its bit
    // rate, as the name, which it reads at each change.
    SetAccessibleName(ScrollBar1, tip);
    SetAccessibleName(EncodeQuality, tip);
}

QList<QByteArray> TVornicForm::SelectedDeviceNames() const
{
    QList<QByteArray> names;
    const int rows = std::min<int>(FileList->rowCount(), int(DeviceFileNames.size()));
    for (int i = 0; i < rows; ++i) {
        if (FileList->isSelected(i))
            names.append(DeviceFileNames.at(i));
    }
    return names;
}

void RefreshDeviceView(TVornicForm& form, const QString& root)
{
    QString folder = root;
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    DeviceListing listing = ReadDeviceFolder(folder);
    form.deviceFileNames() = std::move(listing.names);
    ShowDeviceListing(*form.fileList(), listing.rows);
    form.statusLines().set(UiText[2], UiText[3]);
    form.paintNow();
    form.fileList()->setViewStyle(TFileList::vsList);
    form.fileList()->show();
}

void TVornicForm::PaintNow()
{
    repaint();
    if (m_statusText)
        m_statusText->Sync();
}

void TVornicForm::LoadPlayerPicture(const QString& folder)
{
    if (folder.isEmpty())
        return;
    const QString programs = folder + QStringLiteral("programs/dev_img.bmp");
    if (FileIsPresent(programs))
        LoadDeviceImage(programs);
    else
        LoadDeviceImage(folder + QStringLiteral("dev_img.bmp"));
}

bool TVornicForm::LoadDeviceImage(const QString& path)
{
    // Only regular files: a named pipe or a device must never block the window.
    if (!isRegularFile(path))
        return false;
    QImageReader reader(path);
    const QImage image = reader.read();
    if (image.isNull())
        return false;
    DeviceImage->setPixmap(QPixmap::fromImage(image));
    return true;
}

void TVornicForm::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    QPainter painter(this);
    FormPaint(painter, m_canvas, m_statusLines, m_session.drives(), m_session.letter());
    if (ScrollBar1->hasFocus()) {
        // A scroll bar draws no focus of its own: a frame round it shows where the keys go
        // (the slider paints itself over the middle).
        painter.fillRect(sliderFocusFrame(), palette().color(QPalette::Highlight));
    }
    if (m_dropHighlight) {
        // Files that would be taken are over the window: a frame round the list's place.
        painter.setPen(QPen(palette().color(QPalette::Highlight), DropFrameWidth));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(DropFrame);
    }
}

void TVornicForm::setDropHighlight(bool on)
{
    if (m_dropHighlight == on)
        return;
    m_dropHighlight = on;
    update(DropFrame.adjusted(-DropFrameWidth, -DropFrameWidth, DropFrameWidth, DropFrameWidth));
}

void TVornicForm::dragLeaveEvent(QDragLeaveEvent* event)
{
    setDropHighlight(false);
    QWidget::dragLeaveEvent(event);
}

void TVornicForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous() && !m_shownOnce) {
        m_shownOnce = true;
        FormShow();
    }
}

void TVornicForm::closeEvent(QCloseEvent* event)
{
    // A running transfer works through its queue first, with the window on the screen;
    // the window then closes by itself (see the run's finished()).
    if (m_run->QueueBusy()) {
        m_closeRequested = true;
        event->ignore();
        return;
    }
    event->accept();
    // A window hidden in the tray is not the last one to close: Quit ends the program.
    if (m_quitRequested)
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
}

void TVornicForm::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    if (event->type() == QEvent::WindowStateChange) {
        if (auto* app = TunewellApplication::instance())
            app->MainWindowMinimizedChanged(isMinimized());
    }
}

namespace {
// A drag holds something the window takes: at least one local file or folder.
bool holdsLocalFiles(const QMimeData* data)
{
    if (!data->hasUrls())
        return false;
    const QList<QUrl> urls = data->urls();
    return std::any_of(urls.cbegin(), urls.cend(), [](const QUrl& url) { return url.isLocalFile(); });
}
}  // namespace

void TVornicForm::dragEnterEvent(QDragEnterEvent* event)
{
    const bool wanted = holdsLocalFiles(event->mimeData());
    if (wanted)
        event->acceptProposedAction();
    else
        event->ignore();
    setDropHighlight(wanted);
}

void TVornicForm::dropEvent(QDropEvent* event)
{
    // Read from the list's own bytes: QUrl would turn a name that is not valid UTF-8 into
    // another name.
    setDropHighlight(false);
    const QMimeData* data = event->mimeData();
    QStringList paths = LocalPathsFromUriList(data->data(QStringLiteral("text/uri-list")),
                                              QSysInfo::machineHostName().toUtf8());
    if (paths.isEmpty()) {
        for (const QUrl& url : data->urls()) {
            if (url.isLocalFile())
                paths.append(url.toLocalFile());
        }
    }
    event->acceptProposedAction();
    if (paths.isEmpty())
        return;
    // Return to the dragging program at once; the queue runs from the event loop.
    QTimer::singleShot(0, this, [this, paths] { emit filesDropped(paths); });
}

void TVornicForm::showDriveToolTip(QHelpEvent* help, char letter)
{
    const QString tip = DriveToolTip(m_session.drives(), letter);
    if (tip.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(help->globalPos(), PlainToolTip(tip), this);
}

QRect TVornicForm::sliderFocusFrame() const
{
    return ScrollBar1->geometry().adjusted(-FocusFrameWidth, -FocusFrameWidth, FocusFrameWidth,
                                           FocusFrameWidth);
}

bool TVornicForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ScrollBar1 && event->type() == QEvent::FocusOut) {
        // Moved on by the user (not by the window losing the focus as a whole).
        const Qt::FocusReason why = static_cast<QFocusEvent*>(event)->reason();
        if (why == Qt::TabFocusReason || why == Qt::BacktabFocusReason || why == Qt::MouseFocusReason)
            m_focusToList = false;
    }
    if (watched == ScrollBar1 && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        update(sliderFocusFrame().adjusted(-FocusFrameWidth, -FocusFrameWidth, FocusFrameWidth, FocusFrameWidth));
    if (watched == Label1 && event->type() == QEvent::MouseButtonDblClick) {
        Label1DblClick();
        return true;
    }
    if (event->type() == QEvent::ToolTip) {
        if (auto* link = qobject_cast<TDriveLink*>(watched)) {
            showDriveToolTip(static_cast<QHelpEvent*>(event), link->letter());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
