#pragma once
// What safe removal says: the menu entry, the status lines and the answers to
// "tunewell --eject". The player's language file has no texts for this, so they are
// English and all here.
namespace removal_text {
inline constexpr const char* MenuEntry = "Safely remove";

inline constexpr const char* WaitingLine1 = "The player will be removed when the transfer ends.";
inline constexpr const char* WaitingLine2 = "Waiting for the transfer...";
inline constexpr const char* RemovingLine1 = "Removing the player...";
inline constexpr const char* RemovingLine2 = "Writing its data and unmounting it.";

inline constexpr const char* RemovedLine1 = "The player can be unplugged now.";
inline constexpr const char* RemovedLine2 = "It was removed safely.";
inline constexpr const char* WrittenLine1 = "All data is written to the player.";
inline constexpr const char* WrittenFolderLine2 = "It is a folder, not a drive: there is nothing to remove.";
inline constexpr const char* WrittenUnmanagedLine2 = "The system does not let Tunewell remove this drive.";

// A refusal: the first line, then the reason as the second.
inline constexpr const char* RefusedLine1 = "The player was not removed:";
inline constexpr const char* Busy = "another program is using the player";
inline constexpr const char* NotAuthorized = "you are not allowed to remove it";
inline constexpr const char* NoUdisks = "the disk service udisks2 is not running (the data is written)";
inline constexpr const char* Failed = "the system could not remove it (the data is written)";
inline constexpr const char* FlushFailed = "its data could not be written";
inline constexpr const char* NoPlayer = "no player is attached";
}  // namespace removal_text
