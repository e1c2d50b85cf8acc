#pragma once
// What a source file is, whatever its name or folder: its size and a BLAKE2b-256 hash of
// its bytes, written "<size>:blake2b-256:<hex>". Every Ogg file a transcode writes carries
// its source's record as a Vorbis comment (SourceRecordTag), so a source dropped again is
// known for what it is. Records are kept per path while the file keeps its size and
// modification time, so a file is read once; safe from any thread.
#include <QByteArray>
#include <QString>

namespace media {

// The record of the file at 'nativePath'; null when it cannot be read.
QString SourceRecord(const QByteArray& nativePath);

}  // namespace media
