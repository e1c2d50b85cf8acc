#pragma once
// What the window tells about a media job's outcome: the jobs report outcomes, and these
// turn one into the text of its box.
#include "media/GraphContract.h"
#include "platform/TransferFailure.h"

#include <QString>

namespace media {

// Why a source cannot be played or converted ("x: There is no decoder installed for this
// kind of file in your system." for one that is not audio).
QString RefusalText(const QString& source, TransferFailure failure);
// What the box of a play says while the file plays: "Playing file x...\nPress [OK] to stop."
QString PlayingText(const QString& source);
// What the box of a play says when no audio device takes the sound.
QString NoAudioOutputText();

// Why a source failed its decode check, from the check's result: unreadable, damaged (a
// regular file named like a kind that decodes here), else not audio.
TransferFailure RenderFailure(HRESULT result, const QString& source);

}  // namespace media
