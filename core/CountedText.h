#pragma once
// A counted text in the language shown: one whole sentence with "%n", marked with
// QT_TRANSLATE_N_NOOP, whose translation picks the plural form for the count. English has
// no translation file: there "(s)" in the text follows the count ("1 file", "2 files").
#include <QString>

QString CountedText(const char* context, const char* text, qsizetype n);
// The text in English whatever the language shown, for the diagnostic log.
QString EnglishCountedText(const char* text, qsizetype n);
