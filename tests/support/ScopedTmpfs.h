#pragma once
// A small tmpfs mounted on a folder for the life of the object (needs root). Unmounted
// however the test ends, so a failed assertion never leaves a mount behind.
#include <QDir>
#include <QFile>
#include <QString>
#include <sys/mount.h>

class ScopedTmpfs {
public:
    // 'options' as for mount(8)'s -o, e.g. "size=1m"; 'readOnly' mounts it read-only.
    ScopedTmpfs(const QString& folder, const char* options, bool readOnly = false)
        : m_point(QFile::encodeName(folder))
    {
        QDir().mkpath(folder);
        m_mounted = ::mount("tmpfs", m_point.constData(), "tmpfs", readOnly ? MS_RDONLY : 0, options) == 0;
    }
    ~ScopedTmpfs()
    {
        if (m_mounted)
            ::umount2(m_point.constData(), MNT_DETACH);
    }
    ScopedTmpfs(const ScopedTmpfs&) = delete;
    ScopedTmpfs& operator=(const ScopedTmpfs&) = delete;

    bool mounted() const { return m_mounted; }
    // Makes the mounted tmpfs read-only, keeping what was written to it.
    bool remountReadOnly()
    {
        return m_mounted && ::mount(nullptr, m_point.constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }

private:
    QByteArray m_point;
    bool m_mounted = false;
};
