#pragma once
// The status panel for assistive technology. The panel is painted by hand, so a screen
// reader would find no text there; this invisible stand-in lies over it and reads out its
// lines: the player, the hint, a run's progress and its summary. It follows the status
// lines' model and announces a change at once, or, while 'throttled' says so (a transfer
// runs and its figures change all the time), at most every few seconds.
#include <QString>
#include <QWidget>

#include <functional>

class PlayerSession;
class QTimer;
class StatusLines;

class TStatusText : public QWidget {
    Q_OBJECT
public:
    TStatusText(const StatusLines& lines, const PlayerSession& session, std::function<bool()> throttled,
                QWidget* parent);

    // The two status lines as they are read out, and the chart's free-space text.
    QString lines() const { return m_lines; }
    QString freeSpace() const;

    // Takes in the status lines now (each change of the model calls it).
    void Sync();

    static constexpr int ThrottleMs = 3000;

private:
    void announce();

    const StatusLines& m_model;
    const PlayerSession& m_session;
    std::function<bool()> m_throttled;
    QString m_lines;
    QTimer* m_pending;  // a change not yet announced, held back while throttled
    qint64 m_lastAnnounced = -1;
};
