#include "player/UiText.h"

#include <QCoreApplication>

QString UiText[UiTextCount];

namespace {
// The built-in texts, in English; the sentences are translated into the language shown
// (slot 0 is the player's name, 5 to 8 are font names and sizes: those stay as they are).
const char* const kBuiltIn[UiTextCount] = {
    "Sonorine",
    QT_TRANSLATE_NOOP("UiText", "Ogg Vorbis encoder is not found. Please install GStreamer's Vorbis "
                                "and Ogg plugins (package gstreamer1.0-plugins-base)."),
    QT_TRANSLATE_NOOP("UiText", "List of files that are currently in the device"),
    QT_TRANSLATE_NOOP("UiText", "Drag new music files here. They will be automatically converted to "
                                ".ogg format."),
    QT_TRANSLATE_NOOP("UiText", "free."),
    "MS Sans Serif",
    "Tahoma",
    "14",
    "10",
    QT_TRANSLATE_NOOP("UiText", "Files currently in player memory"),
    QT_TRANSLATE_NOOP("UiText", "File Size"),
    QT_TRANSLATE_NOOP("UiText", "Info"),
    QT_TRANSLATE_NOOP("UiText", "Playable file"),
    QT_TRANSLATE_NOOP("UiText", "Conversion needed"),
    QT_TRANSLATE_NOOP("UiText", "Non-music file"),
    QT_TRANSLATE_NOOP("UiText", "Adding "),
    QT_TRANSLATE_NOOP("UiText", "Copying music file to device and converting to Ogg Vorbis..."),
    QT_TRANSLATE_NOOP("UiText", "Please attach the player to USB."),
    QT_TRANSLATE_NOOP("UiText", "If the player is already attached, detach it first."),
    "",
};
const bool kTranslated[UiTextCount] = {false, true, true, true, true, false, false, false, false, true,
                                       true,  true, true, true, true, true,  true,  true,  true,  false};

// What the built-in texts were last written as, so a switch of language can tell a slot
// still holding one from a slot a language file wrote.
QString g_builtInShown[UiTextCount];

QString builtIn(int slot)
{
    return kTranslated[slot] ? QCoreApplication::translate("UiText", kBuiltIn[slot])
                             : QString::fromUtf8(kBuiltIn[slot]);
}
} // namespace

void ResetUiTextDefaults()
{
    for (int i = 0; i < UiTextCount; ++i)
        UiText[i] = g_builtInShown[i] = builtIn(i);
}

void RetranslateBuiltInTexts()
{
    for (int i = 0; i < UiTextCount; ++i) {
        if (UiText[i] == g_builtInShown[i])
            UiText[i] = g_builtInShown[i] = builtIn(i);
    }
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
