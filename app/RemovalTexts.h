#pragma once
// What safe removal says: the menu entry, the status lines and the answers to
// "tunewell --eject". The player's language file has no texts for this: they are all
// here, in English, and shown through RemovalText() in the language shown.
#include <QCoreApplication>
#include <QString>

namespace removal_text {
inline constexpr const char* MenuEntry = QT_TRANSLATE_NOOP("RemovalText", "Safely remove");

inline constexpr const char* WaitingLine1 = QT_TRANSLATE_NOOP("RemovalText", "The player will be removed when the transfer ends.");
inline constexpr const char* WaitingLine2 = QT_TRANSLATE_NOOP("RemovalText", "Waiting for the transfer...");
inline constexpr const char* RemovingLine1 = QT_TRANSLATE_NOOP("RemovalText", "Removing the player...");
inline constexpr const char* RemovingLine2 = QT_TRANSLATE_NOOP("RemovalText", "Writing its data and unmounting it.");

inline constexpr const char* RemovedLine1 = QT_TRANSLATE_NOOP("RemovalText", "The player can be unplugged now.");
inline constexpr const char* RemovedLine2 = QT_TRANSLATE_NOOP("RemovalText", "It was removed safely.");
inline constexpr const char* WrittenLine1 = QT_TRANSLATE_NOOP("RemovalText", "All data is written to the player.");
inline constexpr const char* WrittenFolderLine2 = QT_TRANSLATE_NOOP("RemovalText", "It is a folder, not a drive: there is nothing to remove.");
inline constexpr const char* WrittenUnmanagedLine2 = QT_TRANSLATE_NOOP("RemovalText", "The system does not let Tunewell remove this drive.");

// A refusal: the first line, then the reason as the second.
inline constexpr const char* RefusedLine1 = QT_TRANSLATE_NOOP("RemovalText", "The player was not removed:");
inline constexpr const char* Busy = QT_TRANSLATE_NOOP("RemovalText", "another program is using the player");
inline constexpr const char* NotAuthorized = QT_TRANSLATE_NOOP("RemovalText", "you are not allowed to remove it");
inline constexpr const char* NoUdisks = QT_TRANSLATE_NOOP("RemovalText", "the disk service udisks2 is not running (the data is written)");
inline constexpr const char* Failed = QT_TRANSLATE_NOOP("RemovalText", "the system could not remove it (the data is written)");
inline constexpr const char* FlushFailed = QT_TRANSLATE_NOOP("RemovalText", "its data could not be written");
inline constexpr const char* NoPlayer = QT_TRANSLATE_NOOP("RemovalText", "no player is attached");
}  // namespace removal_text

// One of the texts above in the language shown.
inline QString RemovalText(const char* text) { return QCoreApplication::translate("RemovalText", text); }
