#pragma once
// Rewrites a few bytes of an Ogg file's header packets in place: a text the writer put
// there as a stand-in is replaced by one of the same length once it is known (the source's
// identity record, worked out while the file was being encoded). The pages it touches get
// their checksums worked out again, so the stream stays valid; nothing else moves.
#include <QByteArrayView>

namespace media {

// Replaces the first occurrence of 'from' in the packets of the first pages of the open
// Ogg file 'fd' with 'to' (the same length), also where it runs across a page boundary.
// Only the pages before the first audio page are searched. False when the text is not
// there, the lengths differ, the file is not an Ogg stream or it cannot be read or
// written (errno then set). The file is untouched when the text is not found; one whose
// write failed part way is not to be used.
bool ReplaceInOggHeaders(int fd, QByteArrayView from, QByteArrayView to);

// The checksum an Ogg page carries: CRC-32 with the polynomial 0x04c11db7, no reflection,
// initial value and final xor 0, over the page with its checksum field zeroed.
quint32 OggPageChecksum(QByteArrayView page);

}  // namespace media
