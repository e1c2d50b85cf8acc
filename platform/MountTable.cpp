/*
 * Turns the text of a Linux mountinfo table into entries, picks the mount points below given
 * folders, and gives each volume a drive letter. The output of each step fits the next: parsed
 * entries go to the selection, whose list of paths feeds the letter map. Only the map keeps state
 * between calls, so a volume that stays mounted keeps its letter unless that letter becomes
 * reserved.
 */
#include "platform/MountTable.h"

#include <QDir>

namespace {
bool isOctal(char c) { return c >= '0' && c <= '7'; }

bool isInside(const QByteArray& path, const QByteArray& folder)
{
    if (folder.isEmpty())
        return false;
    QByteArray base = folder;
    if (!base.endsWith('/'))
        base += '/';
    // The added slash keeps /media2 from counting as inside /media; the size test leaves out the
    // folder itself.
    return path.size() > base.size() && path.startsWith(base);
}
}  // namespace

QByteArray UnescapeMountField(const QByteArray& field)
{
    QByteArray out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        const char c = field[i];
        // A backslash without three octal digits after it is kept as it stands. For \040 the
        // digits give 0 + 32 + 0, a space.
        if (c == '\\' && i + 3 < field.size() && isOctal(field[i + 1]) && isOctal(field[i + 2])
            && isOctal(field[i + 3])) {
            out += char(((field[i + 1] - '0') << 6) | ((field[i + 2] - '0') << 3) | (field[i + 3] - '0'));
            i += 3;
        } else {
            out += c;
        }
    }
    return out;
}

QList<MountEntry> ParseMountInfo(const QByteArray& text)
{
    // "36 35 98:0 /mnt1 /mnt2 rw,noatime master:1 - ext3 /dev/root rw,errors=continue"
    QList<MountEntry> entries;
    for (const QByteArray& line : text.split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        // Optional fields such as master:1 vary in number, so the separator is searched for from
        // index 6 on, where it stands when there are none.
        const qsizetype dash = fields.indexOf(QByteArray("-"), 6);
        if (fields.size() < 7 || dash < 0 || dash + 1 >= fields.size())
            continue;
        MountEntry e;
        e.mountPoint = UnescapeMountField(fields[4]);
        e.fsType = fields[dash + 1];
        e.source = dash + 2 < fields.size() ? UnescapeMountField(fields[dash + 2]) : QByteArray();
        if (e.mountPoint.isEmpty() || e.fsType.isEmpty())
            continue;
        entries.append(e);
    }
    return entries;
}

QList<QByteArray> VolumeMountPoints(const QList<MountEntry>& entries, const QStringList& volumeDirs)
{
    QList<QByteArray> folders;
    for (const QString& dir : volumeDirs) {
        if (!dir.isEmpty())
            folders.append(QDir::cleanPath(dir).toUtf8());
    }
    // A later mount on the same point hides the earlier one; an automount point stays
    // untouched even when something is mounted over it.
    QList<QByteArray> points;
    QList<QByteArray> automounts;
    for (const MountEntry& e : entries) {
        if (e.fsType == "autofs") {
            automounts.append(e.mountPoint);
            continue;
        }
        bool inside = false;
        for (const QByteArray& folder : folders)
            inside = inside || isInside(e.mountPoint, folder);
        if (inside && !points.contains(e.mountPoint))
            points.append(e.mountPoint);
    }
    // Removed only after the loop, since an autofs entry may come before or after the mount that
    // covers it.
    for (const QByteArray& a : automounts)
        points.removeAll(a);
    return points;
}

void DriveLetterMap::update(const QList<QByteArray>& volumes, quint32 reservedMask)
{
    // Letters of volumes that went (or that a pin now claims) become free.
    for (auto it = m_letters.begin(); it != m_letters.end();) {
        if (!volumes.contains(it.key()) || (reservedMask & (1u << (it.value() - 'A'))))
            it = m_letters.erase(it);
        else
            ++it;
    }
    // Taken after the erasures, so a letter just freed can be given out again in this same call.
    quint32 used = reservedMask | mask();
    for (const QByteArray& v : volumes) {
        if (m_letters.contains(v))
            continue;
        // The lowest free letter wins: with D in use and E reserved, a new volume gets F. When D
        // to Y are all taken, it stays without a letter until a later update.
        for (char letter = 'D'; letter <= 'Y'; ++letter) {
            const quint32 bit = 1u << (letter - 'A');
            if (!(used & bit)) {
                m_letters.insert(v, letter);
                used |= bit;
                break;
            }
        }
    }
}

QByteArray DriveLetterMap::volume(char letter) const
{
    for (auto it = m_letters.cbegin(); it != m_letters.cend(); ++it) {
        if (it.value() == letter)
            return it.key();
    }
    return {};
}

quint32 DriveLetterMap::mask() const
{
    quint32 m = 0;
    for (char letter : m_letters)
        m |= 1u << (letter - 'A');
    return m;
}
