#include "player/UiText.h"

QString UiText[UiTextCount];

void ResetUiTextDefaults()
{
    static const char* const builtIn[UiTextCount] = {
        "Sonorine",
        "Ogg Vorbis encoder is not found. Please run oggcodecs.exe.",
        "List of files that are currently in the device",
        "Drag new music files here. They will be automatically converted to .ogg format.",
        "free.",
        "MS Sans Serif",
        "Tahoma",
        "14",
        "10",
        "Files currently in player memory",
        "File Size",
        "Info",
        "Playable file",
        "Conversion needed",
        "Non-music file",
        "Adding ",
        "Copying music file to device and converting to Ogg Vorbis...",
        "Please attach the player to USB.",
        "If the player is already attached, detach it first.",
        "",
    };
    for (int i = 0; i < UiTextCount; ++i)
        UiText[i] = QString::fromUtf8(builtIn[i]);
}

QString DisplayText(const QString& text)
{
    if (text.size() <= MaxDisplayText)
        return text;
    qsizetype n = MaxDisplayText;
    if (text.at(n - 1).isHighSurrogate())
        --n;
    return text.left(n);
}

namespace {
// Static initialiser, so the defaults are in place before main() or any other code reads them.
const bool g_defaultsSet = (ResetUiTextDefaults(), true);
}
