#include "player/LanguageChoice.h"

#include "platform/NativePath.h"
#include "player/FileByteSource.h"
#include "player/FileHelpers.h"
#include "player/LineReader.h"
#include "player/Utf8Decode.h"

#include <QDir>

namespace l10n {
namespace {

// A name reduced to what tells it apart: lower case, accents taken off, no blanks or
// byte-order mark around it. "  FRANÇAIS\t" and "francais" both give "francais".
QString folded(const QString& name)
{
    QString plain;
    // Form D splits an accented letter into its base and a combining mark, so dropping the marks
    // turns "ç" into "c".
    for (const QChar c : name.normalized(QString::NormalizationForm_D)) {
        if (c.category() != QChar::Mark_NonSpacing)
            plain.append(c);
    }
    // Removed before trimming, because trimmed() does not count the mark as a blank and would stop
    // at it.
    plain.remove(QChar(0xFEFF));
    return plain.trimmed().toCaseFolded();
}

struct KnownName {
    const char* name;  // as folded() leaves it
    QLocale::Language language;
};
// LanguageFromName() compares these exactly with a folded name, so an entry with a capital or an
// accent could never match.
const KnownName kNames[] = {
    {"english", QLocale::English},
    {"francais", QLocale::French},   {"french", QLocale::French},
    {"deutsch", QLocale::German},    {"german", QLocale::German},
    {"espanol", QLocale::Spanish},   {"spanish", QLocale::Spanish},
    {"castellano", QLocale::Spanish},
    {"italiano", QLocale::Italian},  {"italian", QLocale::Italian},
    {"nederlands", QLocale::Dutch},  {"dutch", QLocale::Dutch},
};

bool hasTexts(QLocale::Language language)
{
    // English is asked for separately because ShippedLanguages() leaves it out.
    return language == QLocale::English || ShippedLanguages().contains(language);
}

} // namespace

const QList<QLocale::Language>& ShippedLanguages()
{
    // Built at the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const QList<QLocale::Language> languages{QLocale::French, QLocale::German, QLocale::Spanish,
                                                    QLocale::Italian, QLocale::Dutch};
    return languages;
}

std::optional<QLocale::Language> LanguageFromName(std::string_view rawBytes)
{
    const std::u16string decoded = textfile::DecodeLanguageName(rawBytes);
    const QString name = folded(
        QString(reinterpret_cast<const QChar*>(decoded.data()), qsizetype(decoded.size())));
    for (const KnownName& known : kNames) {
        if (name == QLatin1String(known.name))
            return known.language;
    }
    return std::nullopt;
}

QLocale::Language DesktopLanguage(const QStringList& uiLanguages)
{
    for (const QString& tag : uiLanguages) {
        // Region and script do not matter: with "pt-BR" then "de-DE", Portuguese has no texts here
        // and German is chosen.
        const QLocale::Language language = QLocale(tag).language();
        if (hasTexts(language))
            return language;
    }
    return QLocale::English;
}

QLocale::Language DesktopLanguage() { return DesktopLanguage(QLocale::system().uiLanguages()); }

QLocale::Language ChooseLanguage(std::optional<QLocale::Language> player,
                                 const QStringList& desktopUiLanguages)
{
    // A language without texts is passed over even when the caller supplies it as the player's.
    if (player && hasTexts(*player))
        return *player;
    return DesktopLanguage(desktopUiLanguages);
}

std::optional<std::string> ReadLanguageLine(const QString& path)
{
    if (!FileIsPresent(path))
        return std::nullopt;
    const QByteArray native = NativePath(path);
    const std::unique_ptr<textfile::FileByteSource> source =
        textfile::FileByteSource::open(std::string(native.constData(), size_t(native.size())));
    if (!source)
        return std::nullopt;
    try {
        textfile::LineReader reader(*source);
        std::string line;
        if (reader.next(nullptr) == textfile::LineStatus::Failed ||
            reader.next(&line) == textfile::LineStatus::Failed)
            return std::nullopt;
        return line;  // empty when the file ends before line 2, as the texts read it
    } catch (...) {
        return std::nullopt;  // out of memory on a giant line
    }
}

std::optional<QLocale::Language> PlayerLanguage(const QString& root)
{
    const QDir folder(root);
    for (const QString& name : {QStringLiteral("convert.dat"), QStringLiteral("programs/convert.dat")}) {
        if (const std::optional<std::string> line = ReadLanguageLine(folder.filePath(name)))
            return LanguageFromName(*line);
    }
    return std::nullopt;
}

} // namespace l10n
