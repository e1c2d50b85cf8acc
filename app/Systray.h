#pragma once
// TSystray: the notification-area icon that stands in for the program while it is
// minimised. It takes over the application's minimise and restore events: minimising
// puts the icon up and hides the window (the icon is then the way back), restoring
// takes the icon away again. Clicks on the icon become OnLeftClick, OnDblClick and
// OnRightClick; by default a left or double click restores the application and a right
// click opens PopupMenu at the cursor.
#include <QIcon>
#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QSystemTrayIcon>
#include <functional>
#include <memory>

// What the component needs of the desktop's notification area. The real one wraps a
// QSystemTrayIcon; tests put in a recording fake.
class TrayBackend {
public:
    virtual ~TrayBackend() = default;
    // Whether the desktop has a notification area at all.
    virtual bool available() const = 0;
    virtual void add(const QIcon& icon, const QString& tip) = 0;
    virtual void modify(const QIcon& icon, const QString& tip) = 0;
    virtual void remove() = 0;
    virtual void popup(QMenu* menu) = 0;  // opens the menu at the cursor

    // Set by the component: the backend reports clicks on the icon through it.
    std::function<void(QSystemTrayIcon::ActivationReason)> activated;
};

// The backend over QSystemTrayIcon.
class QtTrayBackend : public TrayBackend {
public:
    QtTrayBackend();
    ~QtTrayBackend() override;
    bool available() const override;
    void add(const QIcon& icon, const QString& tip) override;
    void modify(const QIcon& icon, const QString& tip) override;
    void remove() override;
    void popup(QMenu* menu) override;

private:
    std::unique_ptr<QSystemTrayIcon> m_icon;
};

class TSystray : public QObject {
    Q_OBJECT
public:
    using TNotifyEvent = std::function<void(QObject* sender)>;

    // Owned by 'owner' (Qt parenthood). A null backend means the real notification area.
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

    // The default click handlers.
    void RestoreApp();
    void PopupAtCursor();

    // A click on the icon, as the backend reports it: Trigger is a left click, Context a
    // right click, DoubleClick a left click followed by a double click. Ignored while
    // the component is disabled.
    void TrayActivated(QSystemTrayIcon::ActivationReason reason);

    // The icon shown in the notification area: Icon, or the program's icon when empty.
    QIcon IconHandle() const;
    // The hint as the notification area shows it, cut to MaxHintLength characters.
    QString ShownTip() const;

protected:
    void AddIcon();
    void ModifyIcon();
    void DeleteIcon();

private:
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
