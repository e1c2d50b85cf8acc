#pragma once
// What a source file is, whatever its name or folder: its size and a BLAKE2b-256 hash of
// its bytes, written "<size>:blake2b-256:<hex>". Every Ogg file a transcode writes carries
// its source's record as a Vorbis comment (SourceRecordTag), so a source dropped again is
// known for what it is. Records are kept per path while the file keeps its size and
// modification time, so a file is read once; safe from any thread.
#include <QByteArray>
#include <QString>

namespace media {

// The record of the file at 'nativePath'; null when it cannot be read. Reads the whole
// file unless its record is known: never call it on the window's thread.
QString SourceRecord(const QByteArray& nativePath);
// The record already worked out for the file at 'nativePath' while it had 'size' bytes and
// the modification time 'modifiedNs' (nanoseconds since the epoch); null when none was.
// Reads nothing.
QString KnownSourceRecord(const QByteArray& nativePath, qint64 size, qint64 modifiedNs);

}  // namespace media
