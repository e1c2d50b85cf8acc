#include "transfer/PlayerFileName.h"

#include "media/SongInfo.h"

#include "platform/FileOps.h"
#include "platform/NativePath.h"
#include "player/FileHelpers.h"
#include "view/DeviceListing.h"

namespace {

bool refusedOnFat(char16_t c)
{
    if (c < 0x20 || c == 0x7F)
        return true;
    switch (c) {
    case u'"': case u'*': case u':': case u'<': case u'>': case u'?': case u'\\': case u'|': case u'/':
        return true;
    default:
        return false;
    }
}

// UTF-8 length of one code point starting at text[i]; 'units' gets its UTF-16 length.
int utf8Length(const QString& text, qsizetype i, int& units)
{
    const char16_t c = text.at(i).unicode();
    units = 1;
    if (QChar::isHighSurrogate(c) && i + 1 < text.size() && QChar::isLowSurrogate(text.at(i + 1).unicode())) {
        units = 2;
        return 4;
    }
    if (c < 0x80)
        return 1;
    if (c < 0x800)
        return 2;
    return 3;  // the rest of the BMP; a lone surrogate is written as U+FFFD, also 3 bytes
}

}  // namespace

QString PlayerSafeName(const QString& fileName)
{
    QString name = fileName;
    for (QChar& c : name)
        if (refusedOnFat(c.unicode()))
            c = QLatin1Char('_');
    for (qsizetype i = name.size() - 1; i >= 0 && (name.at(i) == QLatin1Char('.') || name.at(i) == QLatin1Char(' ')); --i)
        name[i] = QLatin1Char('_');

    // Walk the code points, keeping the longest prefix of the stem that leaves room for
    // the extension.
    qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot <= 0)
        dot = name.size();  // no extension (or a name that is all extension): cut the end
    const QString extension = name.mid(dot);
    int extBytes = 0;
    int extUnits = 0;
    for (qsizetype i = 0; i < extension.size();) {
        int units = 0;
        extBytes += utf8Length(extension, i, units);
        extUnits += units;
        i += units;
    }
    if (extBytes > MaxPlayerNameBytes / 2 || extUnits > MaxPlayerNameUnits / 2) {
        // An extension this long is no extension to keep: cut the name as a whole.
        dot = name.size();
        extBytes = extUnits = 0;
    }
    int bytes = extBytes;
    int unitCount = extUnits;
    qsizetype keep = 0;
    for (qsizetype i = 0; i < dot;) {
        int units = 0;
        const int b = utf8Length(name, i, units);
        if (bytes + b > MaxPlayerNameBytes || unitCount + units > MaxPlayerNameUnits)
            break;
        bytes += b;
        unitCount += units;
        i += units;
        keep = i;
    }
    if (keep == dot)
        return name;
    QString shortened = name.left(keep) + name.mid(dot);
    // Cutting may have left a dot or a blank at the end of a name without extension.
    for (qsizetype i = shortened.size() - 1;
         i >= 0 && (shortened.at(i) == QLatin1Char('.') || shortened.at(i) == QLatin1Char(' ')); --i)
        shortened[i] = QLatin1Char('_');
    return shortened;
}

QString TranscodeName(const QString& root, const QString& source)
{
    // Marks the name is cut at, in the order they are looked for.
    static const char* const cutMarks[] = {".mp3", ".MP3", ".wma", ".aac", ".wav"};
    // Only the file name is cut: a mount point such as "/media/u/my.mp3player/" must never
    // move the result out of the player's root.
    QString name = FileNamePart(source);
    for (const char* mark : cutMarks) {
        const qsizetype at = name.indexOf(QLatin1String(mark));
        if (at >= 0)
            name.truncate(at);
    }
    return root + PlayerSafeName(name + QStringLiteral(".ogg"));
}

bool IsCopiedUnchanged(const QString& source)
{
    // The name's extension is one of the two exactly when its last four characters are,
    // lower-cased as ASCII: read so, without encoding the path (this is asked for every
    // queued file, often).
    if (source.size() < 4)
        return false;
    char ext[4];
    for (int i = 0; i < 4; ++i) {
        const char16_t c = source.at(source.size() - 4 + i).unicode();
        if (c > 0x7f)
            return false;
        ext[i] = char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    const QByteArrayView tail(ext, 4);
    return tail == ".ogg" || tail == ".lrc";
}

bool IsCopiedAsItIs(const QString& source)
{
    if (!IsCopiedUnchanged(source))
        return false;
    if (source.endsWith(QStringLiteral(".lrc"), Qt::CaseInsensitive))
        return true;
    // Its first stream is read from the file: never from a pipe or a device, which could
    // hold the read for ever (such a source is refused later, whatever this says).
    if (IsSpecialFile(NativePath(source)))
        return true;
    return media::OggStartsWithVorbis(source).value_or(true);
}
