#pragma once
// The status panel for assistive technology. The panel is painted by hand, so a screen
// reader would find no text there; this invisible stand-in lies over it and reads out its
// lines: the player, the hint, a run's progress and its summary. It checks the lines
// twice a second and announces a change at once, or, while 'throttled' says so (a
// transfer runs and its figures change all the time), at most every few seconds.
#include <QString>
#include <QWidget>

#include <functional>

class QTimer;

class TStatusText : public QWidget {
    Q_OBJECT
public:
    TStatusText(std::function<bool()> throttled, QWidget* parent);

    // The two status lines as they are read out, and the chart's free-space text.
    QString lines() const { return m_lines; }
    QString freeSpace() const;

    // Takes in the status lines now (a window about to be painted calls it).
    void Sync();

    static constexpr int ThrottleMs = 3000;

private:
    void announce();

    std::function<bool()> m_throttled;
    QString m_lines;
    QTimer* m_poll;
    QTimer* m_pending;  // a change not yet announced, held back while throttled
    qint64 m_lastAnnounced = -1;
};
