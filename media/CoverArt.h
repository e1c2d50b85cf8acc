#pragma once
// The cover picture a player is given: small enough to show quickly and to cost the
// player's storage next to nothing, whatever the source carried.
#include <QByteArray>

namespace media {

constexpr int CoverMaxSide = 300;            // pixels, width and height
constexpr int CoverMaxBytes = 64 * 1024;     // of the JPEG data

// The picture as a JPEG that fits within CoverMaxSide x CoverMaxSide (never enlarged,
// proportions kept) and CoverMaxBytes, at the best quality that fits. Empty when the data
// is no picture that can be read.
QByteArray PlayerCover(const QByteArray& picture);

}  // namespace media
