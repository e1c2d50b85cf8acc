#pragma once
// Safe removal of the attached player, asked for from the list's menu, the tray's menu or
// "tunewell --eject". A transfer under way is let end first; meanwhile further requests
// join the one that waits. While the volume is flushed and unmounted, new drops wait in
// the queue. A removed player takes the window to its no-player state with status lines
// that say it can be unplugged; a refusal says why in the status lines and leaves the
// player attached and usable. The player watcher owns it and takes the window to its
// no-player state on 'removed'.
#include "app/HandOverFrame.h"
#include "platform/SafeRemoval.h"
#include "transfer/TransferRun.h"

#include <QMetaObject>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class DriveTable;
class TVornicForm;

class PlayerRemoval : public QObject {
    Q_OBJECT
public:
    // How a removal ended: the result and one line that tells it.
    using Done = std::function<void(handover::EjectResult result, const QString& text)>;

    PlayerRemoval(TVornicForm& view, DriveTable& drives, TransferRun& run, QObject* parent = nullptr);

    // Removes the attached player; 'done' (if given) is called once it has ended.
    void Request(Done done = {});
    // A removal waits for a transfer or is under way.
    bool Active() const { return m_letter != 0; }

signals:
    // The volume is gone; emitted before the held drops are let go and 'done' is called.
    void removed();

private:
    void begin();
    void ended(SafeRemoval::Result result, const QString& detail);
    void finish(handover::EjectResult result, const QString& line1, const QString& line2);
    void showStatus(const QString& line1, const QString& line2);

    TVornicForm& m_view;
    DriveTable& m_drives;
    TransferRun& m_run;
    SafeRemoval* m_removal = nullptr;
    char m_letter = 0;  // the letter being removed; 0 when none is
    bool m_pinned = false;
    std::optional<TransferRun::Hold> m_hold;
    QMetaObject::Connection m_waitForRun;
    std::vector<Done> m_waiting;
};
