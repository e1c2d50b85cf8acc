/*
 * Packs a list of paths or a removal request into one binary frame, packs the answer to a removal,
 * and reads all of these back. Numbers and UTF-16 units are big-endian. The decoders keep nothing
 * between calls: they judge all bytes received so far and report NeedMore while these can still
 * become a whole message, so a caller has to pass the grown buffer again from its start. Bytes
 * after the announced end spoil the message.
 */
#include "app/HandOverFrame.h"

#include <QtEndian>

namespace {
const QByteArray Magic = QByteArrayLiteral("TWHO");
constexpr char Version = 1;
constexpr qsizetype HeaderSize = 4 + 1 + 4;
constexpr quint32 NullString = 0xFFFFFFFF;  // QDataStream's mark for a null QString

void appendU32(QByteArray& out, quint32 value)
{
    char bytes[4];
    qToBigEndian<quint32>(value, bytes);
    out.append(bytes, 4);
}

// Reads the body strictly: every count and length must fit in what is left, so a forged
// count never makes it reserve memory for strings that are not there.
class BodyReader {
public:
    explicit BodyReader(QByteArrayView body)
        : m_body(body)
    {
    }
    bool u32(quint32& value)
    {
        if (m_body.size() - m_pos < 4)
            return false;
        value = qFromBigEndian<quint32>(m_body.data() + m_pos);
        m_pos += 4;
        return true;
    }
    bool string(QString& text)
    {
        quint32 bytes = 0;
        if (!u32(bytes))
            return false;
        // Tested before the length checks, which would turn this odd value down.
        if (bytes == NullString) {
            text = QString();
            return true;
        }
        // An odd count cannot be UTF-16. With 6 bytes left, a count of 6 gives 3 units, while 5
        // and 8 fail before anything is resized.
        if (bytes % 2 != 0 || bytes > quint64(m_body.size() - m_pos))
            return false;
        text.resize(qsizetype(bytes / 2));
        qFromBigEndian<quint16>(m_body.data() + m_pos, qsizetype(bytes / 2), text.data());
        m_pos += qsizetype(bytes);
        return true;
    }
    qsizetype left() const { return m_body.size() - m_pos; }

private:
    // A view, not a copy: the bytes must outlive the reader.
    QByteArrayView m_body;
    qsizetype m_pos = 0;
};
}  // namespace

namespace {
// The body is message, count, then each path as a byte length and its UTF-16 units. For the single
// path "/a" that is 4 + 4 + 4 + 4 = 16 bytes, and 25 with the header, whose length field says 16.
QByteArray frameOf(quint32 message, const QStringList& files)
{
    QByteArray body;
    appendU32(body, message);
    appendU32(body, quint32(files.size()));
    for (const QString& file : files) {
        appendU32(body, quint32(file.size() * 2));
        const qsizetype at = body.size();
        body.resize(at + file.size() * 2);
        // data() is fetched after the resize, which may have moved the buffer.
        qToBigEndian<quint16>(file.utf16(), file.size(), body.data() + at);
    }
    QByteArray frame = Magic;
    frame.append(Version);
    appendU32(frame, quint32(body.size()));
    frame.append(body);
    return frame;
}
}  // namespace

QByteArray handover::encode(const QStringList& files) { return frameOf(Message, files); }
QByteArray handover::encodeEject() { return frameOf(EjectMessage, {}); }

handover::HandOverReply handover::DecodeReply(const QByteArray& bytes)
{
    const std::pair<const QByteArray*, HandOverReply> known[] = {
        {&Reply, HandOverReply::Taken},
        {&Busy, HandOverReply::Busy},
        {&Refused, HandOverReply::Refused},
        {&NotTaken, HandOverReply::NotTaken},
    };
    // Empty input counts as the start of the first code. No code may begin with another one, or
    // the shorter could not be told from an unfinished longer one.
    for (const auto& [code, meaning] : known) {
        if (bytes == *code)
            return meaning;
        if (bytes.size() < code->size() && code->startsWith(bytes))
            return HandOverReply::NeedMore;
    }
    return HandOverReply::Invalid;
}

QByteArray handover::encodeEjectReply(EjectResult result, const QString& text)
{
    QByteArray utf8 = text.toUtf8();
    if (utf8.size() > MaxEjectText) {
        qsizetype cut = MaxEjectText;
        // Bytes of the form 10xxxxxx continue a character. If the cut falls on the last byte of a
        // three-byte one, it moves back two and drops that character whole.
        while (cut > 0 && (quint8(utf8.at(cut)) & 0xC0) == 0x80)
            --cut;  // never inside a character
        utf8.truncate(cut);
    }
    QByteArray reply = EjectReply;
    reply.append(char(result));
    appendU32(reply, quint32(utf8.size()));
    reply.append(utf8);
    return reply;
}

handover::DecodedEjectReply handover::DecodeEjectReply(const QByteArray& bytes)
{
    DecodedEjectReply out;
    const qsizetype prefix = qMin<qsizetype>(bytes.size(), EjectReply.size());
    if (bytes.left(prefix) != EjectReply.left(prefix))
        return out;
    constexpr qsizetype Header = 4 + 1 + 4;
    // Checked as soon as the byte has arrived, and before it is cast to the enum below.
    if (bytes.size() >= 5 && quint8(bytes.at(4)) > quint8(EjectResult::Refused))
        return out;
    if (bytes.size() < Header) {
        out.status = Status::NeedMore;
        return out;
    }
    const quint32 len = qFromBigEndian<quint32>(bytes.constData() + 5);
    // Comes before the wait for more, so an oversized length ends the reading at once instead of
    // having the caller collect bytes for it.
    if (len > quint32(MaxEjectText))
        return out;
    if (bytes.size() < Header + qsizetype(len)) {
        out.status = Status::NeedMore;
        return out;
    }
    if (bytes.size() > Header + qsizetype(len))
        return out;
    out.status = Status::Frame;
    out.result = EjectResult(quint8(bytes.at(4)));
    out.text = QString::fromUtf8(bytes.constData() + Header, qsizetype(len));
    return out;
}

QString handover::PathProblem(const QString& path)
{
    if (path.isEmpty())
        return QStringLiteral("an empty path");
    // C file functions stop at a NUL, so such a path would name a different file there.
    if (path.contains(QChar(u'\0')))
        return QStringLiteral("a path with a NUL character");
    if (!path.startsWith(QLatin1Char('/')))
        return QStringLiteral("a relative path");
    return {};
}

handover::Decoded handover::Decode(const QByteArray& bytes)
{
    Decoded out;
    const qsizetype prefix = qMin<qsizetype>(bytes.size(), 4);
    if (bytes.left(prefix) != Magic.left(prefix))
        return out;
    if (bytes.size() < HeaderSize) {
        // A wrong version is turned down from its fifth byte on, without waiting for the rest of
        // the header.
        if (bytes.size() < 5 || bytes.at(4) == Version)
            out.status = Status::NeedMore;
        return out;
    }
    if (bytes.at(4) != Version)
        return out;
    const quint32 len = qFromBigEndian<quint32>(bytes.constData() + 5);
    // MaxFrame covers the whole frame, the length field only the body, hence the subtraction.
    if (len > quint32(MaxFrame - HeaderSize))
        return out;
    if (bytes.size() < HeaderSize + qsizetype(len)) {
        out.status = Status::NeedMore;
        return out;
    }
    if (bytes.size() > HeaderSize + qsizetype(len))
        return out;

    BodyReader in(QByteArrayView(bytes).sliced(HeaderSize));
    quint32 message = 0, count = 0;
    // Each path needs at least its 4-byte length, so 20 bytes left allow a count of 5 at most;
    // this bounds the reserve below.
    if (!in.u32(message) || (message != Message && message != EjectMessage) || !in.u32(count)
        || count > quint64(in.left() / 4))
        return out;
    if (message == EjectMessage) {
        // A removal request names nothing.
        if (count != 0 || in.left() != 0)
            return out;
        out.status = Status::Frame;
        out.kind = Kind::Eject;
        return out;
    }
    QStringList files;
    files.reserve(qsizetype(count));
    for (quint32 i = 0; i < count; ++i) {
        QString path;
        if (!in.string(path))
            return out;
        files.append(path);
    }
    if (in.left() != 0)
        return out;
    // Runs only once the whole body has parsed, so Refused means a well-formed frame with an
    // unacceptable path. One such path refuses the entire list: a relative second path of three
    // gives "path 2 of 3 is a relative path". A count of zero passes as a frame without files.
    for (qsizetype i = 0; i < files.size(); ++i) {
        const QString problem = PathProblem(files.at(i));
        if (!problem.isEmpty()) {
            out.status = Status::Refused;
            out.why = QStringLiteral("path %1 of %2 is %3").arg(i + 1).arg(files.size()).arg(problem);
            return out;
        }
    }
    out.status = Status::Frame;
    out.files = std::move(files);
    return out;
}

// Overwrites 'files' in every case, with an empty list unless a file frame was complete. A removal
// request and a refused path both give false with needMore false; Decode tells them apart.
bool handover::decode(const QByteArray& bytes, QStringList& files, bool& needMore)
{
    Decoded decoded = Decode(bytes);
    needMore = decoded.status == Status::NeedMore;
    files = std::move(decoded.files);
    return decoded.status == Status::Frame && decoded.kind == Kind::Files;
}
