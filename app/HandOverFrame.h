#pragma once
// The hand-over frame on its own, apart from any socket, with Qt Core only: the running
// instance's server decodes with it and the fuzzer calls it directly.
//
// Frame: "TWHO", version byte 1, a 32-bit big-endian body length, then the body as
// QDataStream (Qt 6.0) writes it: quint32 message (1024) and a QStringList (quint32 count,
// then per path a quint32 byte length and that many bytes of UTF-16, big-endian).
// Replies: "TWOK" once the files are taken, "TWBY" when the instance has too many
// connections open (try again), "TWNO" when the frame is whole but names a path that can
// never be taken (the sender must not try again), "TWNT" when the frame is whole but no
// player is attached, so its files were not taken (the sender must not try again either).
//
// A removal request ("tunewell --eject") is the same frame with message 1025 and no
// paths. It is answered once the removal has ended: "TWRM", a result byte (0 removed,
// 1 written but nothing removed, 2 refused), a 32-bit big-endian length and that many
// bytes of UTF-8 text that says what happened. Any of the replies above may come instead.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace handover {
constexpr quint32 Message = 1024;
constexpr quint32 EjectMessage = 1025;
constexpr qsizetype MaxFrame = 4 * 1024 * 1024;
inline const QByteArray Reply = QByteArrayLiteral("TWOK");
inline const QByteArray Busy = QByteArrayLiteral("TWBY");
inline const QByteArray Refused = QByteArrayLiteral("TWNO");
inline const QByteArray NotTaken = QByteArrayLiteral("TWNT");

QByteArray encode(const QStringList& files);

// The answer to a hand-over of files: exactly one of the four-byte replies above.
enum class HandOverReply { Taken, Busy, Refused, NotTaken, NeedMore, Invalid };
// NeedMore while the bytes so far begin one of the replies; Invalid for anything else,
// also for a reply followed by more bytes.
HandOverReply DecodeReply(const QByteArray& bytes);
QByteArray encodeEject();

enum class Kind { Files, Eject };
enum class Status {
    Frame,     // a whole, valid frame: 'kind' says which; 'files' holds a hand-over's paths
    NeedMore,  // the bytes so far begin a valid frame
    Invalid,   // not a hand-over at all (ignored without a reply)
    Refused,   // a whole hand-over with a path that cannot be taken; 'why' says which
};
struct Decoded {
    Status status = Status::Invalid;
    Kind kind = Kind::Files;
    QStringList files;
    QString why;
};
// Decodes one frame. The frame is taken or refused as a whole: a path that holds a NUL,
// is empty or is not absolute refuses the frame rather than being dropped from it. Such
// a path never comes from this program's own sender (which sends the full, cleaned paths
// of its command line), so the frame is broken or forged, and taking only part of it
// would act on something the user did not ask for. The sender is told so ("TWNO").
Decoded Decode(const QByteArray& bytes);

// Shorthand for the above: true only for a valid hand-over of files; 'needMore' set when
// the bytes so far begin a frame.
bool decode(const QByteArray& bytes, QStringList& files, bool& needMore);

// Why 'path' can never be taken from a hand-over, or an empty text when it can. A NUL
// would cut the path short where the system sees it, so it would name another file or
// folder than the one sent; relative paths are resolved by the sender, which alone knows
// its working folder.
QString PathProblem(const QString& path);

// The answer to a removal request.
enum class EjectResult : quint8 { Removed = 0, Written = 1, Refused = 2 };
inline const QByteArray EjectReply = QByteArrayLiteral("TWRM");
constexpr qsizetype MaxEjectText = 64 * 1024;  // longer texts are cut at a character
QByteArray encodeEjectReply(EjectResult result, const QString& text);
struct DecodedEjectReply {
    Status status = Status::Invalid;  // Frame, NeedMore or Invalid
    EjectResult result = EjectResult::Refused;
    QString text;
};
DecodedEjectReply DecodeEjectReply(const QByteArray& bytes);
}  // namespace handover
