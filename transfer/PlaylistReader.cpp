#include "transfer/PlaylistReader.h"

#include "platform/NativePath.h"

#include <QDir>
#include <QSet>
#include <QStringDecoder>

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace {

bool EndsWithNoCase(const QString& s, const char* suffix)
{
    return s.endsWith(QLatin1String(suffix), Qt::CaseInsensitive);
}

bool ValidUtf8(const QByteArray& data)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(data);
    return !decoder.hasError();
}

// The contents as UTF-8 bytes (bytes that are no UTF-8 left as they are), and whether
// they were so: UTF-16 with a byte-order mark becomes UTF-8; Latin-1 stays Latin-1.
std::pair<QByteArray, bool> AsUtf8(QByteArray data, bool declaredUtf8)
{
    if (data.startsWith("\xEF\xBB\xBF"))
        return {data.mid(3), true};
    const bool le = data.startsWith("\xFF\xFE"), be = data.startsWith("\xFE\xFF");
    if (le || be) {
        QStringDecoder decoder(le ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE, QStringDecoder::Flag::Stateless);
        return {QString(decoder.decode(QByteArrayView(data).sliced(2))).toUtf8(), true};
    }
    if (declaredUtf8 || ValidUtf8(data))
        return {std::move(data), true};
    return {std::move(data), false};
}

// A URL scheme followed by "//": "http://", "file://". One letter before the colon is a
// Windows drive ("C:\"), not a scheme.
qsizetype SchemeLength(const QByteArray& entry)
{
    qsizetype i = 0;
    while (i < entry.size()) {
        const char c = entry.at(i);
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        const bool other = (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
        if (!(letter || (i > 0 && other)))
            break;
        ++i;
    }
    if (i < 2 || !entry.mid(i).startsWith("://"))
        return -1;
    return i;
}

struct Reader {
    const QString folder;  // the playlist's folder, for relative entries
    PlaylistEntries out;
    QSet<QString> taken;

    // One entry as written (UTF-8 bytes): into a path, or counted as left out.
    void entry(QByteArray text)
    {
        text = text.trimmed();
        if (text.isEmpty())
            return;
        if (text.contains('\0') || text.size() > MaxPlaylistLineBytes) {
            ++out.unreadable;
            return;
        }
        QString path;
        const qsizetype scheme = SchemeLength(text);
        if (scheme > 0) {
            if (text.left(scheme).toLower() != "file") {
                ++out.webAddresses;
                return;
            }
            // file://host/path: only this machine's ("", "localhost") are files here.
            QByteArray rest = text.mid(scheme + 3);
            const qsizetype slash = rest.indexOf('/');
            const QByteArray host = slash < 0 ? rest : rest.left(slash);
            if (slash < 0 || !(host.isEmpty() || host.toLower() == "localhost")) {
                ++out.unreadable;
                return;
            }
            rest = rest.mid(slash);
            // A query or a fragment is no part of a file's name ("#" in one is "%23").
            const qsizetype end = std::min(rest.indexOf('?') < 0 ? rest.size() : rest.indexOf('?'),
                                           rest.indexOf('#') < 0 ? rest.size() : rest.indexOf('#'));
            const QByteArray bytes = QByteArray::fromPercentEncoding(rest.left(end));
            if (bytes.contains('\0')) {
                ++out.unreadable;
                return;
            }
            path = PathFromNative(bytes);
        } else if (text.startsWith("file:/")) {
            path = PathFromNative(QByteArray::fromPercentEncoding(text.mid(5)));  // "file:/music/a.mp3"
            if (path.contains(QChar(u'\0'))) {
                ++out.unreadable;
                return;
            }
        } else {
            if (text.contains('\\') && !text.contains('/'))
                text.replace('\\', '/');
            path = PathFromNative(text);
        }
        if (!path.startsWith(QLatin1Char('/')))
            path = folder + QLatin1Char('/') + path;
        path = QDir::cleanPath(path);
        while (path.startsWith(QLatin1String("/../")))
            path.remove(0, 3);  // the root's parent is the root
        if (path == QLatin1String("/.."))
            path = QStringLiteral("/");
        if (taken.contains(path))
            return;  // once each
        if (out.paths.size() >= MaxPlaylistEntries) {
            ++out.beyondLimit;
            return;
        }
        taken.insert(path);
        out.paths.append(path);
    }
};

// Calls 'line' for each line of 'data' (ends LF, CR LF or CR), the end left off; lines
// longer than allowed come as they are and are told apart by their length.
template <typename Line>
void ForEachLine(const QByteArray& data, Line line)
{
    const char* p = data.constData();
    const char* const end = p + data.size();
    while (p < end) {
        const char* q = p;
        while (q < end && *q != '\n' && *q != '\r')
            ++q;
        line(QByteArray::fromRawData(p, q - p));
        if (q < end && *q == '\r' && q + 1 < end && q[1] == '\n')
            ++q;
        p = q + 1;
    }
}

// The first character that is no blank, or -1 for a blank line.
int FirstNonBlank(const QByteArray& line)
{
    for (const char c : line)
        if (c != ' ' && c != '\t')
            return c;
    return -1;
}

}  // namespace

bool IsPlaylistName(const QString& path)
{
    return EndsWithNoCase(path, ".m3u") || EndsWithNoCase(path, ".m3u8") || EndsWithNoCase(path, ".pls");
}

PlaylistEntries ParsePlaylist(const QByteArray& data, const QString& playlistPath)
{
    const qsizetype slash = playlistPath.lastIndexOf(QLatin1Char('/'));
    Reader reader{slash <= 0 ? QStringLiteral("/") : playlistPath.left(slash), {}, {}};
    auto [text, utf8] = AsUtf8(data, EndsWithNoCase(playlistPath, ".m3u8"));
    const auto asUtf8 = [utf8 = utf8](const QByteArray& line) {
        return utf8 ? QByteArray(line.constData(), line.size()) : QString::fromLatin1(line).toUtf8();
    };
    bool pls = EndsWithNoCase(playlistPath, ".pls");
    bool first = true;
    // PLS: the entries by their numbers, kept in the file's order where numbers repeat.
    std::vector<std::pair<qint64, QByteArray>> numbered;
    ForEachLine(text, [&](const QByteArray& line) {
        const int c = FirstNonBlank(line);
        if (first && c != -1) {
            first = false;
            if (line.trimmed().toLower() == "[playlist]")
                pls = true;
        }
        if (c == -1 || (!pls && c == '#'))
            return;  // blank, or an M3U comment ("#EXTM3U", "#EXTINF:...") of any length
        if (line.size() > MaxPlaylistLineBytes || line.contains('\0')) {
            ++reader.out.unreadable;
            return;
        }
        if (!pls) {
            reader.entry(asUtf8(line));
            return;
        }
        // "File12=..." (the key in any case); "Title", "Length", "NumberOfEntries" and
        // "Version" say nothing of which files.
        const QByteArray trimmed = line.trimmed();
        if (!trimmed.left(4).toLower().startsWith("file"))
            return;
        const qsizetype equals = trimmed.indexOf('=');
        if (equals < 0)
            return;
        bool number = false;
        const qint64 n = trimmed.mid(4, equals - 4).trimmed().toLongLong(&number);
        if (!number)
            return;
        if (qsizetype(numbered.size()) >= MaxPlaylistEntries) {
            ++reader.out.beyondLimit;
            return;
        }
        numbered.emplace_back(n, asUtf8(trimmed.mid(equals + 1)));
    });
    std::stable_sort(numbered.begin(), numbered.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [n, entry] : numbered)
        reader.entry(std::move(entry));
    return std::move(reader.out);
}
