#include "app/Translations.h"

#include "player/LanguageChoice.h"
#include "player/UiText.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>

Translations::~Translations() { remove(); }

QStringList Translations::SearchFolders()
{
    const QDir program(QCoreApplication::applicationDirPath());
    return {program.filePath(QStringLiteral("translations")),
            QDir::cleanPath(program.filePath(QStringLiteral(TUNEWELL_TRANSLATIONS_FROM_BIN)))};
}

void Translations::remove()
{
    if (m_own)
        QCoreApplication::removeTranslator(m_own.get());
    if (m_qt)
        QCoreApplication::removeTranslator(m_qt.get());
    m_own.reset();
    m_qt.reset();
}

bool Translations::setLanguage(QLocale::Language language)
{
    if (language == m_language)
        return true;
    auto own = std::make_unique<QTranslator>();
    bool found = false;
    if (language != QLocale::English) {
        const QLocale locale(language);
        for (const QString& folder : std::as_const(m_folders)) {
            if (own->load(locale, QStringLiteral("tunewell"), QStringLiteral("_"), folder)) {
                found = true;
                break;
            }
        }
    }
    if (!found && language != QLocale::English && m_language == QLocale::English)
        return false;  // nothing to switch to: the texts stay in English
    m_language = found ? language : QLocale::English;
    // Numbers (the quality, sizes) in the language shown, not in the desktop's; set
    // before the translators change, whose change of language redraws them.
    QLocale::setDefault(QLocale(m_language));
    remove();
    if (found) {
        // Qt's own texts for the same language; without them (no qt6-translations-l10n)
        // standard buttons stay in English and the rest is translated all the same.
        auto qt = std::make_unique<QTranslator>();
        if (qt->load(QLocale(language), QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
            QCoreApplication::installTranslator(qt.get());
            m_qt = std::move(qt);
        }
        QCoreApplication::installTranslator(own.get());
        m_own = std::move(own);
    }
    RetranslateBuiltInTexts();
    return found || language == QLocale::English;
}

void Translations::follow(const QString& playerRoot)
{
    const std::optional<QLocale::Language> player =
        playerRoot.isEmpty() ? std::nullopt : l10n::PlayerLanguage(playerRoot);
    setLanguage(l10n::ChooseLanguage(player, QLocale::system().uiLanguages()));
}
