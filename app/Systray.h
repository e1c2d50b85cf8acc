#pragma once
// TSystray: replaces the taskbar entry with a tray icon while the app is minimised.
// It installs itself as the application's OnMinimize/OnRestore handler; on minimise the
// window is hidden and the icon added (so the icon is the only way back), on restore the
// icon goes away. Icon clicks are routed to the OnLeftClick/OnDblClick/OnRightClick
// callbacks, which out of the box restore the app (left, double) or pop up PopupMenu
// under the mouse (right).
#include <QIcon>
#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QSystemTrayIcon>
#include <QWidget>
#include <functional>
#include <memory>

// What the component needs of the desktop's notification area. The real one wraps a
// QSystemTrayIcon; tests put in a recording fake.
class TrayBackend {
public:
    virtual ~TrayBackend() = default;
    // Whether the desktop has a notification area at all.
    virtual bool available() const = 0;
    // Whether notify() reaches the user: by default where there is a notification area.
    virtual bool canNotify() const { return available(); }
    virtual void add(const QIcon& icon, const QString& tip) = 0;
    virtual void modify(const QIcon& icon, const QString& tip) = 0;
    virtual void remove() = 0;
    virtual void popup(QMenu* menu) = 0;  // shows the menu at the mouse position
    // A short message from the icon's place; the icon shows for as long as the message
    // needs it when it was not shown already.
    virtual void notify(const QIcon& icon, const QString& title, const QString& text) = 0;

    // Installed by TSystray; the backend calls it for every activation of the icon.
    std::function<void(QSystemTrayIcon::ActivationReason)> activated;
};

// The backend over QSystemTrayIcon. Its messages go to the desktop's notification
// service where the session has one, else to a balloon at the icon.
class QtTrayBackend : public TrayBackend {
public:
    QtTrayBackend();
    ~QtTrayBackend() override;
    bool available() const override;
    bool canNotify() const override;
    void add(const QIcon& icon, const QString& tip) override;
    void modify(const QIcon& icon, const QString& tip) override;
    void remove() override;
    void popup(QMenu* menu) override;
    void notify(const QIcon& icon, const QString& title, const QString& text) override;

private:
    void makeIcon();

    std::unique_ptr<QSystemTrayIcon> m_icon;
    bool m_shownForNotice = false;  // shown only to carry a message: hidden again after it
};

class TSystray : public QObject {
    Q_OBJECT
public:
    using TNotifyEvent = std::function<void(QObject* sender)>;

    // Owned by 'owner' (Qt parenthood), the window it hides and brings back when 'owner'
    // is a widget. A null backend means the real notification area.
    explicit TSystray(QObject* owner, std::unique_ptr<TrayBackend> backend = nullptr);
    ~TSystray() override;

    static constexpr int MaxHintLength = 127;

    bool IconShown() const { return m_iconShown; }
    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool value);
    QIcon Icon() const { return m_icon; }
    void SetIcon(const QIcon& value);
    QString Hint() const { return m_hint; }
    void SetHint(const QString& value);
    QMenu* PopupMenu() const { return m_popupMenu; }
    void SetPopupMenu(QMenu* value);

    // Plain assignments; the defaults are RestoreApp and PopupAtCursor.
    TNotifyEvent OnDblClick;
    TNotifyEvent OnLeftClick;
    TNotifyEvent OnRightClick;

    virtual void AppMinimized();
    virtual void AppRestored();
    virtual void DoDblClick();
    virtual void DoLeftClick();
    virtual void DoRightClick();

    // Shows a short message through the desktop's notifications or from the notification
    // area; false where the desktop has neither, so the caller can show it elsewhere.
    bool Notify(const QString& text);

    // The default click handlers.
    void RestoreApp();
    void PopupAtCursor();

    // Maps Qt's activation reasons to the click callbacks: Trigger -> left, Context ->
    // right, DoubleClick -> double, preceded by a left click unless a Trigger for the
    // first press already came. Does nothing while disabled.
    void TrayActivated(QSystemTrayIcon::ActivationReason reason);

    // Icon if one was set, else the application icon.
    QIcon IconHandle() const;
    // Hint truncated to MaxHintLength UTF-16 units, never splitting a surrogate pair.
    QString ShownTip() const;

protected:
    void AddIcon();
    void ModifyIcon();
    void DeleteIcon();

private:
    QWidget* ownerWindow() const { return qobject_cast<QWidget*>(parent()); }
    void hideAppWindow();
    void showAppWindow();

    std::unique_ptr<TrayBackend> m_backend;
    bool m_iconShown = false;
    bool m_enabled = true;
    QIcon m_icon;
    QString m_hint;
    QPointer<QMenu> m_popupMenu;
    qint64 m_lastTriggerMs = -1;  // when the last Trigger came, to pair it with a DoubleClick
};
