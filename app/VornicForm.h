#pragma once
// The main window. Besides its widgets (laid out at fixed pixel positions) it owns the
// state that the listing, transfer and player code work on: the player session, the
// status lines, the transfer run, the file commands and the player watcher. The run and
// the commands report through signals, which the window (and its RunPresenter) tell.
#include <QByteArray>
#include <QList>
#include <QRect>
#include <QStringList>
#include <QWidget>

#include <memory>

#include "app/MessageBox.h"
#include "app/Translations.h"
#include "core/DebugLog.h"
#include "player/PlayerSession.h"
#include "view/StatusLines.h"
#include "view/StatusPanel.h"

class QAction;
class QCheckBox;
class QHelpEvent;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QScrollBar;
class QTimer;
class TDriveLink;
class FileCommands;
namespace media {
class PlayJob;
}
class PlayerRemoval;
class PlayerWatcher;
class TFileList;
class TStatusText;
class TSystray;
class TransferRun;
class RunPresenter;

class TVornicForm : public QWidget {
    Q_OBJECT
public:
    // 'drives' maps the letters to folders and outlives the window; 'translations' shows
    // Tunewell's texts in the language of the player attached (or the desktop's); by default
    // .qm files are looked for where the program is.
    explicit TVornicForm(DriveTable& drives,
                         std::unique_ptr<Translations> translations = std::make_unique<Translations>(),
                         QWidget* parent = nullptr);
    ~TVornicForm() override;

    // All drive links sorted by letter, C: .. K:, which is also their on-screen order.
    QList<TDriveLink*> DriveLinks() const;
    // The controls are private; each carries its design name as its object name
    // ("Stop1", "memo1", ...), which is how tests and tools find the rest of them.
    QScrollBar* qualitySlider() const { return ScrollBar1; }
    TSystray* trayIcon() const { return TrayIcon; }
    // Puts another tray icon in place of the window's own (tests give one with a fake
    // notification area); the window owns it.
    void setTrayIcon(TSystray* icon);
    // Ticks of Timer1 left in which the window is brought to the front.
    int bringToFrontCount() const { return BringToFrontCount; }

    // Handlers of the window.
    void FormCreate();
    void FormShow();
    void MyMsgHandler(const QStringList& files);
    void Label1DblClick();
    void cbShowDebugInfoClick();
    void ScrollBar1Change();
    void ShowQuality();  // the figure beside the slider and the tooltips of both

    // Enables each menu entry that can act now: the file commands with a selection of
    // the listing, Stop during a run, the rest while a player is attached.
    void UpdateCommands();
    // The window is on screen (not minimised, not hidden in the tray).
    bool WindowShown() const;
    // The tray's Show/Hide: brings the window back to the front, or minimises it.
    void ShowOrHide();
    // Ends the program (a transfer under way ends with it and leaves nothing behind).
    void Quit();

    // Paints the whole window at once, outside the normal paint cycle.
    void PaintNow();

    // The transfer run the window shows, and the list's menu commands.
    TransferRun& Run() { return *m_run; }
    FileCommands& Commands() { return *m_commands; }
    // Finding and losing the player, and its safe removal (the menus and "tunewell --eject").
    PlayerWatcher& Watcher() { return *m_watcher; }
    PlayerRemoval& Removal();
    // The window's housekeeping tick (900 ms): the transfer rows' figures, and raising the
    // window over two ticks after a player was attached.
    void Timer1Timer();

    // The file list, the raw names behind its rows while it lists the player, the
    // attached player and the two lines of the status panel.
    TFileList* fileList() { return FileList; }
    QList<QByteArray>& deviceFileNames() { return DeviceFileNames; }
    void paintNow() { PaintNow(); }
    PlayerSession& session() { return m_session; }
    // The window's message boxes: every box the program opens goes through them.
    Boxes& boxes() { return m_boxes; }
    // The diagnostic log, shown in the window's console; handed to whatever writes lines.
    DebugLog& log() { return m_log; }
    StatusLines& statusLines() { return m_statusLines; }
    // The names behind the selected rows of a listing of the player, in row order.
    QList<QByteArray> SelectedDeviceNames() const;
    // What the hand-painted panel and chart draw with, kept from one paint to the next.
    CanvasSettings& canvas() { return m_canvas; }
    // Loads a picture file into DeviceImage; a file that is not a picture changes nothing.
    bool LoadDeviceImage(const QString& path);
    // Shows the picture from 'folder' (with trailing "/"), preferring
    // "programs/dev_img.bmp" over "dev_img.bmp". Does nothing for an empty folder.
    void LoadPlayerPicture(const QString& folder);

signals:
    // Paths to transfer, from a drag and drop or from a second instance passing them on.
    void filesDropped(const QStringList& paths);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watchPlayback(media::PlayJob& job);
    // Widgets, declared in creation order (later ones are stacked on top of earlier ones);
    // all are children of the window.
    QLabel* DeviceImage = nullptr;
    QLabel* Label1 = nullptr;
    TDriveLink* selectDrive = nullptr;  // E:
    TDriveLink* Label2 = nullptr;       // F:
    TDriveLink* Label3 = nullptr;       // G:
    TDriveLink* Label4 = nullptr;       // H:
    TDriveLink* Label5 = nullptr;       // D:
    QLabel* Label6 = nullptr;
    TDriveLink* Label7 = nullptr;       // C:
    QLabel* Label8 = nullptr;
    QLabel* Label9 = nullptr;
    QLabel* Label10 = nullptr;
    QLabel* EncodeQuality = nullptr;
    TDriveLink* Label11 = nullptr;      // I:
    TDriveLink* Label12 = nullptr;      // J:
    TDriveLink* Label13 = nullptr;      // K:
    TFileList* FileList = nullptr;
    QPlainTextEdit* DebugConsole = nullptr;
    QCheckBox* cbShowDebugInfo = nullptr;
    QPlainTextEdit* memo1 = nullptr;
    QScrollBar* ScrollBar1 = nullptr;
    QTimer* Timer1 = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* Stop1 = nullptr;
    QAction* ConvertKeep = nullptr;
    QAction* Delete1 = nullptr;
    QAction* Play1 = nullptr;
    QAction* Refresh1 = nullptr;       // lists the player again (F5)
    QAction* SafelyRemove1 = nullptr;  // in the list's menu
    QMenu* TrayMenu = nullptr;         // the tray icon's menu
    QAction* TrayShow = nullptr;       // "Show" or "Hide", as the window is
    QAction* TraySafelyRemove = nullptr;
    QAction* TrayQuit = nullptr;

    // Set up by FormCreate; live as long as the window.
    QList<QByteArray> DeviceFileNames;  // on-disk name for each FileList row, same index
    TSystray* TrayIcon = nullptr;
    int BringToFrontCount = 0;

    void createControls();
    // Sets every text the window itself shows (captions, menus, tooltips, accessible
    // names, titles) in the language shown; again at each switch of language.
    void retranslateUi();
    QLabel* addLabel(const QString& text, int left, int top, int width, int height);
    TDriveLink* addDriveLink(const QString& text, int left, int top, int width, int height);
    void showDriveToolTip(QHelpEvent* help, char letter);
    void setAccessibleNames();
    bool PlayerAttached() const;

    // Declared before every child: they may refer to these until the window goes.
    DebugLog m_log;
    // A child, ended before the log goes (children go after the members): its jobs write
    // their last lines as they end. It outlives the members declared after it, as it did
    // when the children went after them.
    std::unique_ptr<TransferRun> m_run;
    std::unique_ptr<Translations> m_translations;
    Boxes m_boxes{this};
    PlayerSession m_session;
    StatusLines m_statusLines;
    CanvasSettings m_canvas;
    RunPresenter* m_runPresenter = nullptr;  // a child: tells what the run reports
    std::unique_ptr<FileCommands> m_commands;
    PlayerWatcher* m_watcher = nullptr;  // a child
    void connectWatcher();
    // No player: the list goes, the titles and the tray say the window looks for one.
    void enterNoPlayerState();
    bool m_quitRequested = false;
    bool m_closeRequested = false;  // closed while a transfer ran: closes when it ends
    TStatusText* m_statusText = nullptr;  // a child
    // While files that would be taken are dragged over the window, a frame shows round
    // the list's place.
    void setDropHighlight(bool on);
    bool m_dropHighlight = false;
    static constexpr int DropFrameWidth = 3;
    static constexpr QRect DropFrame{245, 69, 479, 311};
    // Round the quality slider while it has the focus.
    static constexpr int FocusFrameWidth = 2;
    QRect sliderFocusFrame() const;
    bool m_shownOnce = false;
    // Shown without a player, the keyboard starts at the quality; the first player's list
    // takes it then, unless the user has used or left the quality meanwhile.
    bool m_focusToList = false;
    // The window's own title as last set; a title a player gave (its language file's
    // caption, "E:\ - name") is not replaced by a switch of language.
    QString m_ownTitle;
    bool m_lookingForPlayer = false;  // the program's title says it looks for a player
};

// Text for the EncodeQuality label: the slider position divided by ten, one decimal,
// using the locale's decimal point (position 10 -> "1.0" or "1,0").
QString FormatQuality(int position);
// "Quality 1.0 — about 80 kbit/s": the slider's tooltip, with the quality's nominal bit rate.
QString QualityToolTip(int position);

// Lists the player's folder at 'root' in the window's list, after anything that may have
// changed what it holds: puts back the idle status lines, paints at once and shows the list
// in list style. An empty root lists nothing.
void RefreshDeviceView(TVornicForm& form, const QString& root);
