#include "media/TemporaryOutput.h"

#include "platform/FileOps.h"
#include "platform/NativePath.h"

#include <cerrno>
#include <unistd.h>

namespace media {

QString FolderOf(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QStringLiteral(".") : slash == 0 ? QStringLiteral("/") : path.left(slash);
}

bool TemporaryOutput::create(const QString& pattern)
{
    const QString name = pattern.mid(pattern.lastIndexOf(QLatin1Char('/')) + 1);
    qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot <= 0)
        dot = name.size();
    m_path = CreateUniqueFile(FolderOf(pattern), name.left(dot) + QLatin1Char('-'), name.mid(dot));
    return !m_path.isEmpty();
}

void TemporaryOutput::remove()
{
    if (!m_path.isEmpty()) {
        const int saved = errno;
        ::unlink(NativePath(m_path).constData());
        errno = saved;
    }
    m_path.clear();
}

}  // namespace media
