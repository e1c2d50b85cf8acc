#pragma once
// What the status panel shows: a line on top and one below it. The window owns the one
// model and paints it again whenever it changes; it writes what the run and the commands
// report, and the lines of the listing, detection and removal. GUI thread only.
#include <QObject>
#include <QString>

class StatusLines : public QObject {
    Q_OBJECT
public:
    explicit StatusLines(QObject* parent = nullptr);

    const QString& first() const { return m_first; }
    const QString& second() const { return m_second; }

    void set(const QString& first, const QString& second);
    void setFirst(const QString& first) { set(first, m_second); }
    void setSecond(const QString& second) { set(m_first, second); }

signals:
    // One of the lines changed.
    void changed();

private:
    QString m_first;
    QString m_second;
};
