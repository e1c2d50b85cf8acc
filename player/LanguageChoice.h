#pragma once
// Which language Tunewell's own texts are shown in. A player's "convert.dat" names its
// language on line 2; while that player is attached the name decides. Otherwise the
// desktop's languages decide, and English is left when none of them is shipped.
#include <QLocale>
#include <QString>
#include <QStringList>

#include <optional>
#include <string_view>

namespace l10n {

// The languages with a translation of Tunewell's texts, English (the texts' own language)
// not included.
const QList<QLocale::Language>& ShippedLanguages();

// The language a language file's line 2 names: the name in its own language ("Français",
// "Deutsch", ...) or in English ("French", "German", ...), any case, with or without its
// accents, blanks and a byte-order mark around it. 'rawBytes' are the line's bytes as
// stored: UTF-8, or a legacy single-byte code page. "English" gives English. Nothing
// for a name that is not one of these.
std::optional<QLocale::Language> LanguageFromName(std::string_view rawBytes);

// The first of the desktop's languages (most wanted first, as QLocale::uiLanguages()
// gives them: LANGUAGE, then LC_ALL, LC_MESSAGES, LANG) that Tunewell has texts in,
// English included; English when there is none.
QLocale::Language DesktopLanguage(const QStringList& uiLanguages);
QLocale::Language DesktopLanguage();

// The player's language when its file names one, else the desktop's.
QLocale::Language ChooseLanguage(std::optional<QLocale::Language> player,
                                 const QStringList& desktopUiLanguages);

// Line 2 of the language file at 'path', as raw bytes (empty when the file ends before
// it); nothing when the file is absent or cannot be read.
std::optional<std::string> ReadLanguageLine(const QString& path);

// The language named by the player mounted at 'root': its "convert.dat", else
// "programs/convert.dat" when that cannot be read (the order the texts are loaded in).
// Nothing when neither names a language Tunewell knows.
std::optional<QLocale::Language> PlayerLanguage(const QString& root);

} // namespace l10n
