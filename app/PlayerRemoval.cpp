/*
 * Carries one removal from request to answer: Request picks the letter, begin looks up its mount
 * point and starts SafeRemoval, ended turns the result into texts, and finish shows them and
 * answers the callers. A nonzero m_letter marks the whole span, so it is set in Request and
 * cleared only in finish. The hold on the run is taken when a wait starts or else in begin, and
 * finish lets it go. A path that set the letter and never reached finish would leave later
 * requests queued without an answer.
 */
#include "app/PlayerRemoval.h"

#include "app/RemovalTexts.h"
#include "app/VornicForm.h"
#include "core/DebugLog.h"
#include "platform/DriveTable.h"

#include <QTimer>

namespace {
QString text(const char* literal) { return RemovalText(literal); }
}  // namespace

PlayerRemoval::PlayerRemoval(TVornicForm& view, DriveTable& drives, TransferRun& run, QObject* parent)
    : QObject(parent)
    , m_view(view)
    , m_drives(drives)
    , m_run(run)
    , m_removal(new SafeRemoval(this))
{
    connect(m_removal, &SafeRemoval::finished, this, &PlayerRemoval::ended);
}

void PlayerRemoval::Request(Done done)
{
    // Stored before the Active() check, so a caller that joins gets the same answer from finish.
    // Empty callbacks stay out because finish calls each entry unchecked.
    if (done)
        m_waiting.push_back(std::move(done));
    if (Active())
        return;  // joins the removal that waits or runs
    const char attached = m_view.session().letter();
    if (!m_view.session().removable()) {
        m_view.log().write(QStringLiteral("Safe removal asked for, but no player is attached."));
        finish(handover::EjectResult::Refused, text(removal_text::RefusedLine1), text(removal_text::NoPlayer));
        return;
    }
    m_letter = attached;
    if (!m_run.QueueBusy()) {
        begin();
        return;
    }
    m_view.log().write(QStringLiteral("Safe removal of %1: waiting for the transfer to end").arg(QLatin1Char(m_letter)));
    // Drops meanwhile wait instead of joining the pass, so they cannot put the removal
    // off; the status lines say that the removal waits, above the pass's progress.
    m_hold.emplace(m_run);
    m_run.SetStatusNote(text(removal_text::WaitingLine1));
    // From the event loop once the pass has ended, so its own end is complete first.
    m_waitForRun = connect(&m_run, &TransferRun::finished, this, [this] {
        // One pass end is enough: left connected, the end of a later pass would call begin again.
        disconnect(m_waitForRun);
        QTimer::singleShot(0, this, [this] { begin(); });
    });
}

void PlayerRemoval::begin()
{
    // A throw here does not end the removal; the mount point looked up below decides whether it
    // goes on.
    try {
        m_drives.logicalDrives();  // the table as it is now
    } catch (...) {
    }
    const DriveInfo drive = m_drives.info(m_letter);
    if (drive.mountPoint.isEmpty()) {
        m_run.SetStatusNote({});
        m_view.log().write(QStringLiteral("Safe removal of %1: the drive is gone already").arg(QLatin1Char(m_letter)));
        finish(handover::EjectResult::Refused, text(removal_text::RefusedLine1), text(removal_text::NoPlayer));
        return;
    }
    m_view.log().write(QStringLiteral("Safe removal of %1: %2").arg(QString(QLatin1Char(m_letter)), drive.mountPoint));
    showStatus(text(removal_text::RemovingLine1), text(removal_text::RemovingLine2));
    m_pinned = drive.pinned;
    m_run.SetStatusNote({});
    // After a wait the hold from Request is still in place. Emplacing over it would destroy it
    // first and let the held drops go.
    if (!m_hold)
        m_hold.emplace(m_run);  // drops meanwhile wait
    m_removal->start(drive.mountPoint, drive.pinned);
}

void PlayerRemoval::ended(SafeRemoval::Result result, const QString& detail)
{
    m_view.log().write(QStringLiteral("Safe removal of %1: %2").arg(QString(QLatin1Char(m_letter)), detail));
    switch (result) {
    case SafeRemoval::Result::Removed:
        // The volume is gone: no-player state before the held drops are let go, so they are
        // not written where the volume was.
        emit removed();
        finish(handover::EjectResult::Removed, text(removal_text::RemovedLine1), text(removal_text::RemovedLine2));
        return;
    case SafeRemoval::Result::Written:
        // Written alone does not tell why nothing was unmounted, so the flag kept by begin picks
        // the second line.
        finish(handover::EjectResult::Written, text(removal_text::WrittenLine1),
               text(m_pinned ? removal_text::WrittenFolderLine2 : removal_text::WrittenUnmanagedLine2));
        return;
    case SafeRemoval::Result::Busy:
        finish(handover::EjectResult::Refused, text(removal_text::RefusedLine1), text(removal_text::Busy));
        return;
    case SafeRemoval::Result::NotAuthorized:
        finish(handover::EjectResult::Refused, text(removal_text::RefusedLine1), text(removal_text::NotAuthorized));
        return;
    case SafeRemoval::Result::NoUdisks:
        finish(handover::EjectResult::Refused, text(removal_text::RefusedLine1), text(removal_text::NoUdisks));
        return;
    case SafeRemoval::Result::NotWritten:
        finish(handover::EjectResult::Refused, text(removal_text::RefusedLine1), text(removal_text::FlushFailed));
        return;
    case SafeRemoval::Result::Failed:
        finish(handover::EjectResult::Refused, text(removal_text::RefusedLine1), text(removal_text::Failed));
        return;
    }
}

void PlayerRemoval::finish(handover::EjectResult result, const QString& line1, const QString& line2)
{
    showStatus(line1, line2);
    // Cleared before the callbacks run, so a callback that calls Request starts a new removal
    // instead of joining the ended one.
    m_letter = 0;
    m_hold.reset();
    std::vector<Done> waiting;
    // The swap leaves m_waiting empty: a request made from a callback adds to that list, not to
    // the one being looped over.
    waiting.swap(m_waiting);
    // With no player this gives "The player was not removed: no player is attached".
    const QString told = line1 + QLatin1Char(' ') + line2;
    for (const Done& done : waiting)
        done(result, told);
}

void PlayerRemoval::showStatus(const QString& line1, const QString& line2)
{
    m_view.statusLines().set(line1, line2);
    m_view.paintNow();
}
