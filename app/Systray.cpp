/*
 * Swaps the application's window for a notification-area icon while it is minimised, and swaps it
 * back on restore. TSystray decides what to show and remembers in m_iconShown whether its icon is
 * up, while a TrayBackend talks to the desktop. Clicks run from the Qt icon through the backend's
 * 'activated' callback to TrayActivated, and on to the replaceable click handlers. Notices work
 * without the icon having been added, so the Qt backend tracks separately an icon it put up just
 * for a notice.
 */
#include "app/Systray.h"

#include "app/DesktopNotifications.h"
#include "app/Images.h"
#include "app/TunewellApplication.h"

#include <QCursor>
#include <QDateTime>
#include <QMenu>
#include <QTimer>

// ---- QtTrayBackend ---------------------------------------------------------------

QtTrayBackend::QtTrayBackend() = default;

QtTrayBackend::~QtTrayBackend() = default;

bool QtTrayBackend::available() const { return QSystemTrayIcon::isSystemTrayAvailable(); }

bool QtTrayBackend::canNotify() const { return DesktopNotificationsAvailable() || available(); }

void QtTrayBackend::makeIcon()
{
    // Made on first use: a program that is never minimised never talks to the tray.
    if (!m_icon) {
        m_icon = std::make_unique<QSystemTrayIcon>();
        // 'activated' is looked up at each click, so it may be assigned before or after the icon
        // is made.
        QObject::connect(m_icon.get(), &QSystemTrayIcon::activated, m_icon.get(),
                         [this](QSystemTrayIcon::ActivationReason reason) {
                             if (activated)
                                 activated(reason);
                         });
    }
}

void QtTrayBackend::add(const QIcon& icon, const QString& tip)
{
    makeIcon();
    // Takes over an icon that a notice put up: the timer still pending from notify() then leaves
    // it alone instead of hiding it under a minimised program.
    m_shownForNotice = false;
    m_icon->setIcon(icon);
    m_icon->setToolTip(tip);
    m_icon->show();
}

void QtTrayBackend::notify(const QIcon& icon, const QString& title, const QString& text)
{
    if (SendDesktopNotification(title, text))
        return;
    constexpr int ShownMs = 8000;
    makeIcon();
    // Only an icon that is not visible yet is claimed for the notice; one put up by add() must
    // stay when the notice ends.
    if (!m_icon->isVisible()) {
        m_icon->setIcon(icon);
        m_icon->show();
        m_shownForNotice = true;
    }
    m_icon->showMessage(title, text, QSystemTrayIcon::Information, ShownMs);
    // Hides the borrowed icon after 8000 + 1000 = 9000 ms. The flag is tested again because add()
    // or remove() may have run meanwhile, and the icon as context drops the call if it is
    // destroyed first.
    if (m_shownForNotice)
        QTimer::singleShot(ShownMs + 1000, m_icon.get(), [this] {
            if (m_shownForNotice) {
                m_shownForNotice = false;
                m_icon->hide();
            }
        });
}

void QtTrayBackend::modify(const QIcon& icon, const QString& tip)
{
    if (!m_icon)
        return;
    m_icon->setIcon(icon);
    m_icon->setToolTip(tip);
}

void QtTrayBackend::remove()
{
    m_shownForNotice = false;
    if (m_icon)
        m_icon->hide();
}

void QtTrayBackend::popup(QMenu* menu)
{
    if (menu)
        menu->popup(QCursor::pos());
}

// ---- TSystray --------------------------------------------------------------------

namespace {
bool appMinimized()
{
    auto* app = TunewellApplication::instance();
    return app && app->IsMinimized();
}
}  // namespace

TSystray::TSystray(QObject* owner, std::unique_ptr<TrayBackend> backend)
    : QObject(owner)
    , m_backend(backend ? std::move(backend) : std::make_unique<QtTrayBackend>())
{
    QPointer<TSystray> self(this);
    m_backend->activated = [self](QSystemTrayIcon::ActivationReason reason) {
        if (self)
            self->TrayActivated(reason);
    };
    OnLeftClick = [self](QObject*) {
        if (self)
            self->RestoreApp();
    };
    // This is a copy: assigning OnLeftClick later leaves the double click restoring the
    // application.
    OnDblClick = OnLeftClick;
    OnRightClick = [self](QObject*) {
        if (self)
            self->PopupAtCursor();
    };
    // Hook the application's minimise/restore. The lambdas capture a QPointer, so they
    // turn into no-ops once this object is gone.
    if (auto* app = TunewellApplication::instance()) {
        app->OnMinimize = [self] {
            if (self)
                self->AppMinimized();
        };
        app->OnRestore = [self] {
            if (self)
                self->AppRestored();
        };
    }
}

TSystray::~TSystray()
{
    if (m_iconShown)
        DeleteIcon();
}

// Takes effect at once only while the application is minimised; otherwise the flag just decides
// what the next minimise does.
void TSystray::SetEnabled(bool value)
{
    if (value == m_enabled)
        return;
    m_enabled = value;
    if (!appMinimized())
        return;
    if (!value) {
        DeleteIcon();
        showAppWindow();
    } else {
        AddIcon();
        hideAppWindow();
    }
}

void TSystray::SetIcon(const QIcon& value)
{
    // Equal cache keys mean shared icon data. The same picture loaded twice has two keys and
    // counts as a change.
    if (value.cacheKey() == m_icon.cacheKey())
        return;
    m_icon = value;
    if (m_enabled && m_iconShown)
        ModifyIcon();
}

void TSystray::SetHint(const QString& value)
{
    if (value == m_hint)
        return;
    m_hint = value;
    if (m_enabled && m_iconShown)
        ModifyIcon();
}

void TSystray::SetPopupMenu(QMenu* value)
{
    // QPointer forgets the menu when it is destroyed.
    m_popupMenu = value;
}

// Works whether or not the tray icon is enabled; false means that nothing could be shown.
bool TSystray::Notify(const QString& text)
{
    if (!m_backend->canNotify())
        return false;
    m_backend->notify(IconHandle(), QStringLiteral("Tunewell"), text);
    return true;
}

QIcon TSystray::IconHandle() const { return m_icon.isNull() ? MainIcon() : m_icon; }

QString TSystray::ShownTip() const
{
    QString tip = m_hint.left(MaxHintLength);
    // Never leave half of a surrogate pair at the cut.
    if (!tip.isEmpty() && tip.back().isHighSurrogate())
        tip.chop(1);
    return tip;
}

void TSystray::AddIcon()
{
    if (m_iconShown)
        return;
    m_backend->add(IconHandle(), ShownTip());
    m_iconShown = true;
}

void TSystray::ModifyIcon()
{
    if (!m_iconShown)
        return;
    m_backend->modify(IconHandle(), ShownTip());
}

void TSystray::DeleteIcon()
{
    if (!m_iconShown)
        return;
    m_backend->remove();
    m_iconShown = false;
}

void TSystray::hideAppWindow()
{
    // Without a notification area nothing could bring a hidden window back: the window
    // then stays minimised, reachable like any other.
    if (!m_backend->available())
        return;
    if (QWidget* window = ownerWindow())
        window->hide();
}

void TSystray::showAppWindow()
{
    // A window that is only minimised does not count as hidden, so one that hideAppWindow() left
    // alone is not touched here.
    if (QWidget* window = ownerWindow(); window && window->isHidden())
        window->show();
}

void TSystray::AppMinimized()
{
    if (!m_enabled || m_iconShown)
        return;
    AddIcon();
    hideAppWindow();
}

void TSystray::AppRestored()
{
    if (!m_enabled || !m_iconShown)
        return;
    if (QWidget* window = ownerWindow())
        window->activateWindow();
    DeleteIcon();
    showAppWindow();
}

void TSystray::DoDblClick()
{
    if (OnDblClick)
        OnDblClick(this);
}

void TSystray::DoLeftClick()
{
    if (OnLeftClick)
        OnLeftClick(this);
}

void TSystray::DoRightClick()
{
    if (OnRightClick)
        OnRightClick(this);
}

// Only asks the application; the icon and the window are handled in AppRestored, which is hooked
// to OnRestore.
void TSystray::RestoreApp()
{
    if (auto* app = TunewellApplication::instance())
        app->Restore();
}

void TSystray::PopupAtCursor()
{
    if (m_popupMenu)
        m_backend->popup(m_popupMenu);
}

void TSystray::TrayActivated(QSystemTrayIcon::ActivationReason reason)
{
    // An icon can be visible for a notice even while this is disabled; clicks on it are ignored.
    if (!m_enabled)
        return;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    switch (reason) {
    case QSystemTrayIcon::Trigger:
        m_lastTriggerMs = now;
        DoLeftClick();
        break;
    // With a double-click interval of 400 ms, a Trigger at 1000 and a DoubleClick at 1300 are 300
    // ms apart, within 800, so only OnDblClick fires now. With no Trigger before it,
    // m_lastTriggerMs is -1 and OnLeftClick fires first.
    case QSystemTrayIcon::DoubleClick: {
        // Some desktops report the first press of a double click as a Trigger of its
        // own, others only the DoubleClick: the press fires OnLeftClick once either way.
        const bool pressReported = m_lastTriggerMs >= 0
            && now - m_lastTriggerMs <= 2 * qint64(QApplication::doubleClickInterval());
        // Forgotten once used, so that one Trigger never accounts for two double clicks.
        m_lastTriggerMs = -1;
        if (!pressReported)
            DoLeftClick();
        DoDblClick();
        break;
    }
    case QSystemTrayIcon::Context:
        m_lastTriggerMs = -1;
        DoRightClick();
        break;
    default:
        m_lastTriggerMs = -1;
        break;  // middle button and the like fire nothing
    }
}
