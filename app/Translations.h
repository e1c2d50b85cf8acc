#pragma once
// Tunewell's texts in one language at a time: its own translation and Qt's (standard
// buttons, the command-line parser's messages). A switch removes the old translators and
// installs the new ones, so every open widget gets QEvent::LanguageChange and every text
// read through tr() afterwards comes in the new language. Numbers follow: the language
// shown is the default QLocale, so QLocale() writes "1,0" and "78 909" in French.
// Needs an application object.
#include <QLocale>
#include <QStringList>
#include <QTranslator>

#include <memory>

class Translations {
public:
    // 'folders': where Tunewell's .qm files are looked for, in order.
    explicit Translations(QStringList folders = SearchFolders()) : m_folders(std::move(folders)) {}
    ~Translations();
    Translations(const Translations&) = delete;
    Translations& operator=(const Translations&) = delete;

    // Shows Tunewell's texts in 'language' from now on; English, or a language whose
    // translation is not found, leaves them in English. Nothing happens when 'language'
    // is the one shown. True when the texts are now in 'language'.
    bool setLanguage(QLocale::Language language);
    QLocale::Language language() const { return m_language; }

    // The language for the player mounted at 'playerRoot' (the one its "convert.dat"
    // names), or the desktop's when the root is empty or the file names none.
    void follow(const QString& playerRoot);

    // Where Tunewell's .qm files are looked for: "translations" next to the program (a
    // build folder), then the installed data folder relative to the program.
    static QStringList SearchFolders();

private:
    void remove();

    QStringList m_folders;
    std::unique_ptr<QTranslator> m_own;
    std::unique_ptr<QTranslator> m_qt;
    QLocale::Language m_language = QLocale::English;
};
