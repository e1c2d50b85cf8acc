#include "view/StatusText.h"

#include "platform/DriveTable.h"
#include "player/PlayerSession.h"
#include "player/UiText.h"
#include "core/AccessibleText.h"
#include "view/StatusLines.h"

#include <QCoreApplication>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QDateTime>
#include <QLocale>
#include <QTimer>

#include <algorithm>

namespace {
// What a screen reader finds at the panel: a status bar whose name is its lines and whose
// description is the free space on the player.
class StatusTextAccessible : public QAccessibleWidget {
public:
    explicit StatusTextAccessible(TStatusText* status)
        : QAccessibleWidget(status, QAccessible::StatusBar)
    {
    }
    QString text(QAccessible::Text t) const override
    {
        const auto* status = static_cast<const TStatusText*>(widget());
        if (t == QAccessible::Name)
            return SpokenText(status->lines());
        if (t == QAccessible::Description)
            return SpokenText(status->freeSpace());
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* statusTextFactory(const QString& className, QObject* object)
{
    if (className == QLatin1String("TStatusText") && object && object->isWidgetType())
        return new StatusTextAccessible(static_cast<TStatusText*>(object));  // owned by Qt's cache
    return nullptr;
}

QString joined(const QString& first, const QString& second)
{
    if (first.isEmpty() || second.isEmpty())
        return first + second;
    return first + QLatin1Char('\n') + second;
}
}  // namespace

TStatusText::TStatusText(const StatusLines& lines, const PlayerSession& session, std::function<bool()> throttled,
                         QWidget* parent)
    : QWidget(parent)
    , m_model(lines)
    , m_session(session)
    , m_throttled(std::move(throttled))
    , m_pending(new QTimer(this))
{
    static const bool installed = [] {
        QAccessible::installFactory(statusTextFactory);
        return true;
    }();
    Q_UNUSED(installed);
    // Seen by assistive technology only: it draws nothing and lets every click through.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    connect(&lines, &StatusLines::changed, this, &TStatusText::Sync);
    m_pending->setSingleShot(true);
    connect(m_pending, &QTimer::timeout, this, &TStatusText::announce);
    m_lines = joined(DisplayText(lines.first()), DisplayText(lines.second()));
}

QString TStatusText::freeSpace() const
{
    // As the chart under the picture shows it: "E: 1,234 MB free."
    const char letter = m_session.letter();
    if (UiText[4].size() < 3 || !m_session.attached())
        return {};
    const DriveSpace space = m_session.drives().space(letter);
    // In kilobytes below one megabyte, as the chart; a failed query (-1) reads 0 MB.
    const bool kilobytes = space.freeBytes >= 0 && space.freeBytes < 1048576;
    const qint64 figure = kilobytes ? space.freeBytes / 1024 : std::max<qint64>(space.freeBytes, 0) / 1048576;
    const QString text = kilobytes ? QCoreApplication::translate("TStatusText", "%1: %2 KB %3")
                                   : QCoreApplication::translate("TStatusText", "%1: %2 MB %3");
    return text.arg(QString(QLatin1Char(letter)), QLocale().toString(figure), DisplayText(UiText[4]));
}

void TStatusText::Sync()
{
    const QString now = joined(DisplayText(m_model.first()), DisplayText(m_model.second()));
    if (now == m_lines)
        return;
    m_lines = now;
    const qint64 clock = QDateTime::currentMSecsSinceEpoch();
    if (m_throttled && m_throttled() && m_lastAnnounced >= 0 && clock - m_lastAnnounced < ThrottleMs) {
        if (!m_pending->isActive())
            m_pending->start(int(ThrottleMs - (clock - m_lastAnnounced)));
        return;
    }
    // Announced once control returns to the event loop: lines that change twice in one go
    // (the end of a run puts back the idle lines, then its summary) are heard once, as
    // they end up.
    m_pending->start(0);
}

void TStatusText::announce()
{
    m_pending->stop();
    m_lastAnnounced = QDateTime::currentMSecsSinceEpoch();
    if (!QAccessible::isActive())
        return;
    QAccessibleEvent changed(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&changed);
}
