/*
 * Reserves room for the number and the extension first, then fills what is left with whole
 * characters of the stem.
 */
#include "transfer/NumberedName.h"

#include "transfer/PlayerFileName.h"

QString NameStem(const QString& name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // A dot at index 0 starts no extension: ".ogg" is all stem, so number 2 gives ".ogg (2)".
    return dot > 0 ? name.left(dot) : name;
}

QString NumberedName(const QString& name, int n)
{
    if (n <= 1)
        return name;
    const QString stem = NameStem(name);
    const QString tail = QStringLiteral(" (%1)").arg(n) + name.mid(stem.size());
    const int tailBytes = int(tail.toUtf8().size());
    // Whole code points of the stem while the name still fits in bytes and in units.
    int bytes = tailBytes;
    int units = int(tail.size());
    qsizetype keep = 0;
    while (keep < stem.size()) {
        const bool pair = stem.at(keep).isHighSurrogate() && keep + 1 < stem.size() && stem.at(keep + 1).isLowSurrogate();
        const int width = pair ? 2 : 1;
        const int b = int(stem.mid(keep, width).toUtf8().size());
        // With " (2).ogg" taking 8 bytes, 247 remain: 82 three-byte characters fit and the 83rd
        // ends the loop.
        if (bytes + b > MaxPlayerNameBytes || units + width > MaxPlayerNameUnits)
            break;
        bytes += b;
        units += width;
        keep += width;
    }
    return stem.left(keep) + tail;
}
