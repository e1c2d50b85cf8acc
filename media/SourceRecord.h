#pragma once
// What a source file is, whatever its name or folder: its size and a BLAKE2b-256 hash of
// its bytes, written "<size>:blake2b-256:<hex>". Every Ogg file a transcode writes carries
// its source's record as a Vorbis comment (SourceRecordTag), so a source dropped again is
// known for what it is.
#include <QByteArray>
#include <QHash>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <mutex>

namespace media {

// The record of the file at 'nativePath', read and hashed now; null when it cannot be read.
// Reads the whole file: never call it on the window's thread.
QString SourceRecord(const QByteArray& nativePath);

// The records worked out so far, kept per path while the file keeps its size and
// modification time, so a file is read once. The transfer run owns one and shares it with
// its probe's workers (which may outlive the run) and its media jobs; safe from any thread.
class SourceRecords {
public:
    // The record of the file at 'nativePath', as SourceRecord, read only when not known.
    // While another thread reads the same file, as it is now, this one waits for its
    // answer instead of reading it a second time. A call that sees 'cancelled' set gives
    // up and returns null.
    QString record(const QByteArray& nativePath, const std::atomic<bool>* cancelled = nullptr);
    // The record already worked out for the file at 'nativePath' while it had 'size' bytes
    // and the modification time 'modifiedNs' (nanoseconds since the epoch); null when none
    // was. Reads nothing.
    QString known(const QByteArray& nativePath, qint64 size, qint64 modifiedNs) const;

private:
    struct Known {
        qint64 size = -1;
        qint64 modifiedNs = 0;
        QString record;
    };
    mutable std::mutex m_mutex;
    std::condition_variable m_read;    // a read has ended
    QHash<QByteArray, Known> m_known;  // under m_mutex
    QHash<QByteArray, Known> m_reading;  // under m_mutex: files being read, by their stamp
};

}  // namespace media
