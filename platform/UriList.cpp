/*
 * Takes a URI list line by line, strips scheme and host, decodes the percent escapes and returns
 * the local paths in list order. Lines that do not fit are skipped without stopping the rest.
 */
#include "platform/UriList.h"

#include "platform/NativePath.h"

QStringList LocalPathsFromUriList(const QByteArray& uriList, const QByteArray& hostName)
{
    QStringList paths;
    for (QByteArray line : uriList.split('\n')) {
        line = line.trimmed();  // also the CR of CR LF line ends
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        if (line.size() < 5 || qstrnicmp(line.constData(), "file:", 5) != 0)
            continue;
        QByteArray rest = line.mid(5);
        if (rest.startsWith("//")) {
            const qsizetype slash = rest.indexOf('/', 2);
            if (slash < 0)
                continue;
            const QByteArray host = rest.mid(2, slash - 2);
            if (!host.isEmpty() && host.toLower() != "localhost" && (hostName.isEmpty() || host != hostName))
                continue;  // a file on another machine
            rest = rest.mid(slash);
        }
        if (!rest.startsWith('/'))
            continue;
        // Decoded after the host is split off, so an escaped slash cannot shift that split.
        const QByteArray bytes = QByteArray::fromPercentEncoding(rest);
        if (bytes.contains('\0'))
            continue;  // no file name holds a NUL
        paths.append(PathFromNative(bytes));
    }
    return paths;
}
