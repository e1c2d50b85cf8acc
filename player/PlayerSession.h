#pragma once
// Which player is attached: its drive letter and the folder it is mounted on. The window
// owns the one session and hands it to the run and the commands. GUI thread only.
#include "platform/DriveTable.h"
#include "platform/PlayerRoot.h"

#include <QObject>
#include <QString>

#include <memory>
#include <optional>

class PlayerSession : public QObject {
    Q_OBJECT
public:
    // The letter that stands for "no player attached".
    static constexpr char None = 'Z';

    // 'drives' maps the letters to folders; it outlives the session.
    explicit PlayerSession(DriveTable& drives, QObject* parent = nullptr);

    // The drive table the letters are looked up in.
    DriveTable& drives() const { return m_drives; }

    // Always upper case; None while no player is attached.
    char letter() const { return m_letter; }
    // Whether a player is attached at all (C: counts, as one picked by hand may be it).
    bool attached() const { return m_letter >= 'C' && m_letter < None; }
    // A player that can be removed safely: D: to Y:.
    bool removable() const { return m_letter >= 'D' && m_letter < None; }
    // The folder the letter stands for, with a trailing "/"; empty with none attached or
    // once its mount has gone.
    QString root() const;

    // Takes 'letter' as the attached player (None, or anything not a letter, detaches). The
    // volume its root leads to now is what the player is from then on: its root folder is
    // opened and its device and inode kept (the folder is not held open while nothing is
    // written, so the user can still unmount the volume).
    void attach(char letter);
    // Whether the root's path still leads to the volume attached (its device): false after
    // a lazy unmount or with another volume mounted on the folder, or the folder gone.
    // True when nothing could be told at attach (no folder there then).
    bool stillMounted() const;
    // Opens the root of 'letter' for a group of writes: every file made on the player goes
    // through it. Null when it cannot be opened, or when 'letter' is the attached player
    // and its path no longer leads to the volume attached.
    std::shared_ptr<const PlayerRoot> openRoot(char letter) const;
    void detach() { attach(None); }

signals:
    // The letter changed.
    void changed();

private:
    DriveTable& m_drives;
    char m_letter = None;
    std::optional<FolderIdentity> m_identity;  // what the root led to at attach
};
