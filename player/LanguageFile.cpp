/*
 * Loads a player's language file into the global UiText array. LoadLanguageStrings() opens a byte
 * source through the given opener and lets ReadLanguageFile() drive a UiTextSink, which logs the
 * language name and stores each text as it arrives. Nothing is rolled back on failure.
 */
#include "player/LanguageFile.h"
#include "platform/NativePath.h"

#include "core/DebugLog.h"
#include "player/FileByteSource.h"
#include "player/FileHelpers.h"
#include "player/LanguageFileFormat.h"
#include "player/UiText.h"
#include "player/Utf8Decode.h"

#include <QFile>

namespace {

QString toQString(const std::u16string& text)
{
    // Copied unit for unit: a lone surrogate from an overlong form stays as it is.
    return QString(reinterpret_cast<const QChar*>(text.data()), qsizetype(text.size()));
}

class UiTextSink : public textfile::LanguageFileSink {
public:
    explicit UiTextSink(DebugLog& log) : m_log(log) {}
    void languageName(std::string_view rawBytes) override
    {
        m_log.write(QStringLiteral("The file claims to be in language: ")
                    + toQString(textfile::DecodeLanguageName(rawBytes)));
    }
    void text(int slot, std::u16string text) override
    {
        // Slots outside the array are dropped, which keeps a write from landing past UiText.
        if (slot >= 0 && slot < UiTextCount)
            UiText[slot] = toQString(text);
    }

private:
    DebugLog& m_log;
};

// The default opener. The path's length is passed explicitly, so the native bytes are copied
// without a search for their end.
std::unique_ptr<textfile::ByteSource> openFile(const QString& path)
{
    const QByteArray native = NativePath(path);
    return textfile::FileByteSource::open(std::string(native.constData(), size_t(native.size())));
}

} // namespace

bool LoadLanguageStrings(const QString& path, DebugLog& log)
{
    return LoadLanguageStrings(path, log, openFile);
}

bool LoadLanguageStrings(const QString& path, DebugLog& log, const LanguageSourceOpener& open)
{
    try {
        // Has to precede the log line, since a missing path is meant to leave no trace in the log.
        if (!FileIsPresent(path))
            return false;
        log.write(QStringLiteral("Trying to load UTF-8 international strings from ") + path);
        const std::unique_ptr<textfile::ByteSource> source = open(path);
        if (!source)
            return false;
        UiTextSink sink(log);
        // On false, slots already written by the sink keep their new texts.
        if (!textfile::ReadLanguageFile(*source, sink))
            return false;
        return true;
    } catch (...) {
        // Out of memory on a giant line, or a throwing opener: a failed load.
        return false;
    }
}
