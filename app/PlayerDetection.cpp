/*
 * Follows which drive letter is the player and moves the window between waiting and attached.
 * While waiting, stateMachineTimerTimer() compares the drive mask with LastDriveMask and hands a
 * new letter to ActivatePlayerDrive(). Once attached, Timer1Timer() checks that the letter is
 * still in the mask and goes back to waiting when it is not. StartupPlayerScan() chooses the first
 * state from the marker files. The session's letter, the search timer and the two removal lines
 * are the state these functions share.
 */
#include "app/PlayerDetection.h"

#include "core/DebugLog.h"
#include "app/DriveLink.h"
#include "app/PlayerRemoval.h"
#include "app/Systray.h"
#include "app/TunewellApplication.h"
#include "app/VornicForm.h"
#include "platform/DriveTable.h"
#include "platform/NativePath.h"
#include "platform/PlayerTemporaries.h"
#include "player/FileHelpers.h"
#include "player/LanguageFile.h"
#include "player/UiText.h"
#include "transfer/TransferRun.h"
#include "view/DeviceListing.h"
#include "view/FileList.h"

#include <QTimer>

namespace {
const QString RootMarker = QStringLiteral("convert.dat");
const QString ProgramsMarker = QStringLiteral("programs/convert.dat");

// The search timer doubles as the state: while it runs, no player is attached.
bool isWaiting() { return VornicForm->stateMachineTimer->isActive(); }

// What the status lines say while no player is attached after a safe removal.
QString g_removedLine1, g_removedLine2;

void showWaitingStatus()
{
    // Only the first line decides: while it is empty the standard texts show, whatever the second
    // holds.
    if (!g_removedLine1.isEmpty()) {
        VornicForm->statusLines().set(g_removedLine1, g_removedLine2);
        return;
    }
    VornicForm->statusLines().set(UiText[17], UiText[18]);
}

// Leaves the session and the status lines alone; callers see to those, or the next search pass
// does.
void enterNoPlayerState()
{
    VornicForm->stateMachineTimer->start();
    VornicForm->FileList->hide();
    auto* app = TunewellApplication::instance();
    if (app)
        app->SetTitle(QStringLiteral("Tunewell - Looking for player..."));
    // The hint first, so that the icon comes up with it.
    if (VornicForm->TrayIcon)
        VornicForm->TrayIcon->SetHint(QStringLiteral("Tunewell - Looking for player"));
    // Cancels raises still owed from an activation, or Timer1Timer() would bring the window up
    // again after the player has gone.
    VornicForm->BringToFrontCount = 0;
}

void loseThePlayer()
{
    DebugLog(QStringLiteral("Current disk is no longer present."));
    enterNoPlayerState();
    if (auto* app = TunewellApplication::instance())
        app->Minimize();
}
}  // namespace

void PlayerSafelyRemoved(const QString& line1, const QString& line2)
{
    if (!VornicForm)
        return;
    DebugLog(QStringLiteral("The player was removed safely."));
    // Its letter is gone: the same player plugged in again, however soon, is a new drive.
    VornicForm->LastDriveMask &= ~DriveBit(VornicForm->session().letter());
    // Detached only now, because the mask update above still needs the session's letter.
    VornicForm->session().detach();
    g_removedLine1 = line1;
    g_removedLine2 = line2;
    enterNoPlayerState();
    showWaitingStatus();
    VornicForm->PaintNow();
}

void ShowNoPlayerNotice(const QString& notice)
{
    if (!VornicForm)
        return;
    if (isWaiting()) {
        // The line now on top moves down to second place: first the standard text, later the
        // previous notice. The same notice given twice keeps the second line as it is, so it never
        // fills both.
        const QString asked = g_removedLine1.isEmpty() ? UiText[17] : g_removedLine1;
        // Kept in the shared lines rather than only shown, since each search pass without a new
        // drive writes the status again.
        g_removedLine1 = notice;
        g_removedLine2 = asked == notice ? g_removedLine2 : asked;
        showWaitingStatus();
    } else {
        VornicForm->statusLines().setFirst(notice);  // a player came meanwhile: told once
    }
    VornicForm->PaintNow();
}

// Both callers here run this before RefreshDeviceView(), so that the listing is read after the
// leftovers are gone.
void RemovePlayerLeftovers(char letter)
{
    const QString root = DriveRoot(letter);
    for (const QByteArray& name : RemoveLeftoverTemporaries(root))
        DebugLog(QStringLiteral("Removed an unfinished file of an interrupted transfer: ") + DisplayPath(root + PathFromNative(name)));
}

// The file that marks a player also supplies the language strings. The copy under programs is
// tried only when the one in the root did not load.
void LoadPlayerLanguage(char letter)
{
    // An absent letter gives empty paths, which are never present (and so never resolve
    // against the current folder).
    if (!LoadLanguageStrings(DrivePath(letter, RootMarker)))
        LoadLanguageStrings(DrivePath(letter, ProgramsMarker));
}

void StartupPlayerScan()
{
    if (!VornicForm)
        return;
    // One read of the mount table, so the table knows the letters' folders.
    try {
        Drives().logicalDrives();
    } catch (...) {
    }
    // The loop does not stop at the first match: with markers on D: and F: both are attached in
    // turn, F: last.
    for (char letter = 'D'; letter <= 'K'; ++letter) {
        // Caught for each letter, so one unreadable drive does not end the scan.
        try {
            if (FileIsPresent(DrivePath(letter, RootMarker)))
                VornicForm->session().attach(letter);
            if (FileIsPresent(DrivePath(letter, ProgramsMarker)))
                VornicForm->session().attach(letter);
        } catch (...) {
        }
    }

    if (VornicForm->session().letter() == PlayerSession::None) {
        showWaitingStatus();
        VornicForm->stateMachineTimer->start();
        return;
    }
    const char letter = VornicForm->session().letter();
    try {
        RemovePlayerLeftovers(letter);
        LoadPlayerLanguage(letter);
        RefreshDeviceView(*VornicForm, DriveRoot(letter));
    } catch (...) {
    }
    // Separate from the block above, so a failed listing does not cost the picture as well.
    try {
        VornicForm->LoadPlayerPicture(DriveRoot(letter));
    } catch (...) {
    }
}

char DetectNewDrive()
{
    if (!VornicForm)
        return 'Z';
    const quint32 mask = Drives().logicalDrives();
    // On the first call the drives already present become the baseline, so none of them counts as
    // new.
    if (VornicForm->LastDriveMask == 0)
        VornicForm->LastDriveMask = mask;
    // With C: and D: known (0x0C) and E: added (0x1C), 0x10 is left: bit 4, the letter E.
    const quint32 fresh = mask & ~VornicForm->LastDriveMask;
    // Stored even when nothing is new, so that an unplugged drive loses its bit and counts as new
    // on its return. Of two drives that appear together only the lower letter is reported; the
    // other is already in the mask next time.
    VornicForm->LastDriveMask = mask;
    if (fresh == 0)
        return 'Z';
    // D: upwards; A: to C: are never taken. Z: is reported but means "no player".
    for (int bit = 3; bit <= 'Z' - 'A'; ++bit) {
        if (fresh & (1u << bit)) {
            const char letter = char('A' + bit);
            DebugLog(QStringLiteral("New disk detected: ") + QLatin1Char(letter));
            return letter;
        }
    }
    return 'Z';
}

// Checks no marker file: the letter is taken as the player on the caller's word.
void ActivatePlayerDrive(char letter)
{
    if (!VornicForm)
        return;
    try {
        VornicForm->session().attach(letter);
        // The removal texts end here, so the next wait starts with the standard ones.
        g_removedLine1.clear();
        g_removedLine2.clear();
        RemovePlayerLeftovers(letter);
        LoadPlayerLanguage(letter);
        RefreshDeviceView(*VornicForm, DriveRoot(letter));
        auto* app = TunewellApplication::instance();
        if (app)
            app->Restore();
        const QString caption = QLatin1Char(letter) + QStringLiteral(":\\ - ") + DisplayText(UiText[0]);
        VornicForm->setWindowTitle(caption);
        if (app)
            app->SetTitle(caption);
        VornicForm->stateMachineTimer->stop();
        // Timer1Timer() raises the window on its next two passes, one for each count.
        VornicForm->BringToFrontCount = 2;
        VornicForm->PaintNow();
    } catch (...) {
    }
}

void stateMachineTimerTimer()
{
    if (!VornicForm)
        return;
    try {
        const char letter = DetectNewDrive();
        // loseThePlayer() does not detach, so this also replaces the lost letter, with 'Z' when
        // nothing new has appeared.
        VornicForm->session().attach(letter);
        if (letter != PlayerSession::None)
            ActivatePlayerDrive(letter);
        else
            showWaitingStatus();
        VornicForm->PaintNow();
    } catch (...) {
    }
}

void selectDriveClick(QObject* sender)
{
    auto* link = qobject_cast<TDriveLink*>(sender);
    if (!link || !VornicForm)
        return;
    const char letter = link->letter();
    // A click may choose A: to C: too, which DetectNewDrive() passes over.
    if (letter < 'A' || letter > 'Z')
        return;
    try {
        // The table may not have seen a drive plugged in since its last read.
        Drives().logicalDrives();
    } catch (...) {
    }
    ActivatePlayerDrive(letter);
}

void Timer1Timer()
{
    if (!VornicForm)
        return;
    try {
        // Comes before the early returns, so progress is updated in both states.
        VornicForm->Run().ShowQueueProgress();
        if (VornicForm->BringToFrontCount > 0) {
            if (auto* app = TunewellApplication::instance())
                app->BringToFront();
            --VornicForm->BringToFrontCount;
        }
        // A removal under way takes the player away itself, and says so when it has.
        if (isWaiting() || VornicForm->Removal().Active())
            return;
        const quint32 mask = Drives().logicalDrives();
        const int bit = VornicForm->session().letter() - 'A';
        // The range check comes first because shifting by a negative count or by 32 and more is
        // undefined.
        if (bit >= 0 && bit < 32 && (mask & (1u << bit)))
            return;
        loseThePlayer();
    } catch (...) {
    }
}
