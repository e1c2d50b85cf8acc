#pragma once
// Reads how long audio files play, the tags that tell songs apart and each file's
// identity record, on worker threads of its own, so the window never waits for it:
// through TagLib from the headers (a millisecond or less), and through GStreamer's
// discoverer only what TagLib does not know. Used to tell how long the rest of a transfer
// will take, whether a file is already on the player and whether it fits there.
#include "media/SongInfo.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>

#include <memory>
#include <optional>
#include <utility>

namespace media {
class SourceRecords;
}

class DurationProbe : public QObject {
    Q_OBJECT
public:
    // The identity records it reads go into 'records', which its workers share.
    explicit DurationProbe(std::shared_ptr<media::SourceRecords> records, QObject* parent = nullptr);
    // Drops the files not yet read, and waits a little for those being read: a worker
    // still stuck in a read after that (a hung device) is let go, and ends on its own.
    ~DurationProbe() override;

    // Asks for a file's duration; an answer already known or asked for is not asked again,
    // unless the file's size or modification time has changed since.
    void request(const QString& path);
    // Seconds, once known; 0 for a file whose duration cannot be read.
    std::optional<double> duration(const QString& path) const;
    // Duration and tags, once known (a duration of 0 when they cannot be read). The
    // identity record of a large source is not worked out then (recordLater is set): it
    // takes a read of the whole file, which its transcode's own read can hide.
    std::optional<media::SongInfo> song(const QString& path) const;
    // Asks for the record of a file whose song came without it, ahead of everything else;
    // the answer, like the song's, ends with durationKnown. Without asking, such records
    // are worked out once no song waits to be read, and come the same way.
    void requestRecord(const QString& path);
    // The size and modification time (nanoseconds) the file had when its song was asked
    // for; nothing before the song is known.
    std::optional<std::pair<qint64, qint64>> songStamp(const QString& path) const;

    // The size from which a source's record is left for later.
    static constexpr qint64 LargeSource = qint64(16) << 20;

    // How long the destructor waits for the workers.
    static constexpr int StopWaitMs = 2000;

signals:
    void durationKnown(const QString& path, double seconds);

private:
    void deliver(const QString& path, const media::SongInfo& song, bool withRecord,
                 const std::optional<std::pair<qint64, qint64>>& readAt);

    struct Stamp {
        qint64 size = -1;
        qint64 modifiedNs = 0;
        bool valid = false;
        bool operator==(const Stamp&) const = default;
    };
    static Stamp stampOf(const QString& path);
    struct Known {
        media::SongInfo song;
        Stamp stamp;  // of the file when it was asked for
    };

    QHash<QString, Known> m_known;  // window thread only
    QHash<QString, Stamp> m_asked;  // window thread only: asked, not yet answered
    QSet<QString> m_recordAsked;  // window thread only: records asked, not yet answered
    // The queue and the workers' way back, shared with the workers, which may outlive the
    // probe.
    struct Shared;
    std::shared_ptr<Shared> m_shared;
};
