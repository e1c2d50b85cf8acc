#pragma once
// Which player is attached: its drive letter and the folder it is mounted on. The window
// owns the one session; the listing, the run and the commands reach it through
// PlayerView. GUI thread only.
#include <QObject>
#include <QString>

class PlayerSession : public QObject {
    Q_OBJECT
public:
    // The letter that stands for "no player attached".
    static constexpr char None = 'Z';

    explicit PlayerSession(QObject* parent = nullptr);

    // Always upper case; None while no player is attached.
    char letter() const { return m_letter; }
    // Whether a player is attached at all (C: counts, as one picked by hand may be it).
    bool attached() const { return m_letter >= 'C' && m_letter < None; }
    // A player that can be removed safely: D: to Y:.
    bool removable() const { return m_letter >= 'D' && m_letter < None; }
    // The folder the letter stands for, with a trailing "/"; empty with none attached or
    // once its mount has gone.
    QString root() const;

    // Takes 'letter' as the attached player (None, or anything not a letter, detaches).
    void attach(char letter);
    void detach() { attach(None); }

signals:
    // The letter changed.
    void changed();

private:
    char m_letter = None;
};
