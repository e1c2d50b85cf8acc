#include "app/PlayerWatcher.h"

#include "app/PlayerRemoval.h"
#include "app/RemovalTexts.h"
#include "app/Translations.h"
#include "app/VornicForm.h"
#include "core/DebugLog.h"
#include "platform/DriveTable.h"
#include "platform/NativePath.h"
#include "platform/PlayerTemporaries.h"
#include "player/FileHelpers.h"
#include "player/LanguageFile.h"
#include "player/UiText.h"
#include "transfer/TransferRun.h"

#include <QTimer>

namespace {
const QString RootMarker = QStringLiteral("convert.dat");
const QString ProgramsMarker = QStringLiteral("programs/convert.dat");

// Removes what transfers that ended without finishing (a kill, a crash, an unplug) left
// at the player's root; a file a live transfer is writing stays. Logs each one removed.
void removePlayerLeftovers(DriveTable& drives, char letter, DebugLog& log)
{
    const QString root = DriveRoot(drives, letter);
    for (const QByteArray& name : RemoveLeftoverTemporaries(root))
        log.write(QStringLiteral("Removed an unfinished file of an interrupted transfer: ") + DisplayPath(root + PathFromNative(name)));
}
}  // namespace

PlayerWatcher::PlayerWatcher(TVornicForm& view, DriveTable& drives, TransferRun& run, Translations& translations,
                             QObject* parent)
    : QObject(parent)
    , m_view(view)
    , m_drives(drives)
    , m_translations(translations)
    , m_removal(new PlayerRemoval(view, drives, run, this))
    , m_drivePoll(new QTimer(this))
    , m_presenceCheck(new QTimer(this))
{
    m_drivePoll->setObjectName(QStringLiteral("stateMachineTimer"));
    m_drivePoll->setInterval(1000);
    connect(m_drivePoll, &QTimer::timeout, this, &PlayerWatcher::stateMachineTimerTimer);
    m_presenceCheck->setInterval(900);
    connect(m_presenceCheck, &QTimer::timeout, this, &PlayerWatcher::checkPresence);
    m_presenceCheck->start();
    // The removal's end takes the window to its no-player state before the drops it held
    // are let go, so they are not written where the volume was.
    connect(m_removal, &PlayerRemoval::removed, this, &PlayerWatcher::safelyRemoved);
}

bool PlayerWatcher::waiting() const { return m_drivePoll->isActive(); }

// The player's texts: its root "convert.dat", or "programs/convert.dat" when the first
// cannot be read. An absent letter gives empty paths, which are never present (and so
// never resolve against the current folder). Tunewell's own texts follow the language the
// file names, before anything of the player is listed or shown.
void PlayerWatcher::loadPlayerLanguage(char letter)
{
    if (LoadLanguageStrings(DrivePath(m_drives, letter, RootMarker), m_view.log())
        || LoadLanguageStrings(DrivePath(m_drives, letter, ProgramsMarker), m_view.log()))
        emit languageLoaded();
    m_translations.follow(DriveRoot(m_drives, letter));
}

void PlayerWatcher::noteMarker(char letter)
{
    m_pinnedMarker = m_drives.info(letter).pinned
        && (FileIsPresent(DrivePath(m_drives, letter, RootMarker))
            || FileIsPresent(DrivePath(m_drives, letter, ProgramsMarker)));
}

bool PlayerWatcher::playerPresent(quint32 mask) const
{
    const PlayerSession& session = m_view.session();
    const int bit = session.letter() - 'A';
    if (bit < 0 || bit >= 32 || !(mask & (1u << bit)))
        return false;
    if (!session.stillMounted())
        return false;
    return !m_pinnedMarker || FileIsPresent(DrivePath(m_drives, session.letter(), RootMarker))
        || FileIsPresent(DrivePath(m_drives, session.letter(), ProgramsMarker));
}

void PlayerWatcher::showWaitingStatus()
{
    if (!m_removedLine1.isEmpty())
        m_view.statusLines().set(m_removedLine1, m_removedLine2);
    else
        m_view.statusLines().set(UiText[17], UiText[18]);
}

void PlayerWatcher::enterNoPlayerState()
{
    m_drivePoll->start();
}

void PlayerWatcher::safelyRemoved()
{
    m_view.log().write(QStringLiteral("The player was removed safely."));
    // Its letter is gone: the same player plugged in again, however soon, is a new drive.
    m_lastDriveMask &= ~DriveBit(m_view.session().letter());
    m_view.session().detach();
    // Without a player the desktop's language is shown, from the lines below on.
    m_translations.follow({});
    m_removedLine1 = RemovalText(removal_text::RemovedLine1);
    m_removedLine2 = RemovalText(removal_text::RemovedLine2);
    enterNoPlayerState();
    emit removedSafely();
    showWaitingStatus();
    m_view.paintNow();
}

void PlayerWatcher::ShowNoPlayerNotice(const QString& notice)
{
    if (waiting()) {
        const QString asked = m_removedLine1.isEmpty() ? UiText[17] : m_removedLine1;
        m_removedLine1 = notice;
        m_removedLine2 = asked == notice ? m_removedLine2 : asked;
        showWaitingStatus();
    } else {
        m_view.statusLines().setFirst(notice);  // a player came meanwhile: told once
    }
    m_view.paintNow();
}

void PlayerWatcher::StartupPlayerScan()
{
    // One read of the mount table, so the table knows the letters' folders.
    try {
        m_drives.logicalDrives();
    } catch (...) {
    }
    char found = PlayerSession::None;
    for (char letter = 'D'; letter <= 'K'; ++letter) {
        try {
            if (FileIsPresent(DrivePath(m_drives, letter, RootMarker))
                || FileIsPresent(DrivePath(m_drives, letter, ProgramsMarker)))
                found = letter;
        } catch (...) {
        }
    }
    m_view.session().attach(found);
    noteMarker(found);
    if (found == PlayerSession::None) {
        showWaitingStatus();
        m_drivePoll->start();
        return;
    }
    try {
        removePlayerLeftovers(m_drives, found, m_view.log());
        loadPlayerLanguage(found);
        RefreshDeviceView(m_view, DriveRoot(m_drives, found));
    } catch (...) {
    }
    emit attached(found, true);
}

char PlayerWatcher::DetectNewDrive()
{
    const quint32 mask = m_drives.logicalDrives();
    if (m_lastDriveMask == 0)
        m_lastDriveMask = mask;
    const quint32 fresh = mask & ~m_lastDriveMask;
    m_lastDriveMask = mask;
    if (fresh == 0)
        return PlayerSession::None;
    // D: upwards; A: to C: are never taken. Z: is reported but means "no player".
    for (int bit = 3; bit <= 'Z' - 'A'; ++bit) {
        if (fresh & (1u << bit)) {
            const char letter = char('A' + bit);
            m_view.log().write(QStringLiteral("New disk detected: ") + QLatin1Char(letter));
            return letter;
        }
    }
    return PlayerSession::None;
}

void PlayerWatcher::ActivatePlayerDrive(char letter)
{
    try {
        m_view.session().attach(letter);
        noteMarker(letter);
        m_removedLine1.clear();
        m_removedLine2.clear();
        removePlayerLeftovers(m_drives, letter, m_view.log());
        loadPlayerLanguage(letter);
        RefreshDeviceView(m_view, DriveRoot(m_drives, letter));
        m_drivePoll->stop();
        emit attached(letter, false);
        m_view.paintNow();
    } catch (...) {
    }
}

void PlayerWatcher::stateMachineTimerTimer()
{
    try {
        const char letter = DetectNewDrive();
        m_view.session().attach(letter);
        if (letter != PlayerSession::None)
            ActivatePlayerDrive(letter);
        else
            showWaitingStatus();
        m_view.paintNow();
    } catch (...) {
    }
}

void PlayerWatcher::pick(char letter)
{
    if (letter < 'A' || letter > 'Z')
        return;
    try {
        // The table may not have seen a drive plugged in since its last read.
        m_drives.logicalDrives();
    } catch (...) {
    }
    ActivatePlayerDrive(letter);
}

void PlayerWatcher::checkPresence()
{
    try {
        // A removal under way takes the player away itself, and says so when it has.
        if (waiting() || m_removal->Active())
            return;
        if (playerPresent(m_drives.logicalDrives()))
            return;
        m_view.log().write(QStringLiteral("Current disk is no longer present."));
        m_translations.follow({});
        enterNoPlayerState();
        emit lost();
    } catch (...) {
    }
}
