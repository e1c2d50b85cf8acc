#pragma once
// Numbered variants of a name on the player, for a different song that wants a name
// already taken: "01 Intro.ogg", "01 Intro (2).ogg", "01 Intro (3).ogg", ...
#include <QString>

// 'name' (a name fit for the player, as PlayerSafeName gives) with " (n)" before its
// extension; n of 1 or less gives the name itself. The stem is shortened by whole
// characters when the result would pass 255 UTF-8 bytes or UTF-16 units, so the number
// and the extension always stay.
QString NumberedName(const QString& name, int n);

// The stem of a name: what comes before its last "." (the whole name when it has none).
QString NameStem(const QString& name);
