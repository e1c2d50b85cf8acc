/*
 * Converts paths between raw bytes and QString without losing a byte, and makes readable copies of
 * such strings. PathFromNative walks the input through sequence(), which accepts one well-formed
 * character at a time, and stores each rejected byte at an offset from EscapeBase. NativePath
 * walks the other way and recognises those units with keptByte(). DisplayPath gives them up for
 * U+FFFD, so neither its result nor IsolatedPath's can be turned back into the original path.
 */
#include "platform/NativePath.h"

namespace {

// A rejected byte b is stored as EscapeBase + b, so 0xE9 becomes U+DCE9 and comes back by
// subtraction.
constexpr char16_t EscapeBase = 0xDC00;

bool continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Length of the well-formed UTF-8 sequence at data[i] and its code point; 0 if there is none.
int sequence(const unsigned char* data, qsizetype size, qsizetype i, char32_t& cp)
{
    const unsigned char c = data[i];
    int length = 0;
    char32_t min = 0;
    if (c < 0x80) {
        cp = c;
        return 1;
    } else if (c >= 0xC2 && c <= 0xDF) {
        // 0xC0 and 0xC1 are left out of this range: they could only start an overlong form of a
        // value below 0x80.
        length = 2, cp = c & 0x1F, min = 0x80;
    } else if (c >= 0xE0 && c <= 0xEF) {
        length = 3, cp = c & 0x0F, min = 0x800;
    } else if (c >= 0xF0 && c <= 0xF4) {
        length = 4, cp = c & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    // Tested before the loop reads ahead, so a character cut off at the end of the input is
    // rejected without reading past it.
    if (i + length > size)
        return 0;
    for (int k = 1; k < length; ++k) {
        if (!continuation(data[i + k]))
            return 0;
        cp = (cp << 6) | (data[i + k] & 0x3F);
    }
    // Refusing encoded surrogates keeps the round trip exact: ED A0 80 becomes the three units
    // U+DCED, U+DCA0, U+DC80 and returns as the same three bytes.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;  // overlong, out of range, or an encoded surrogate: not valid UTF-8
    return length;
}

void appendUtf8(QByteArray& out, char32_t cp)
{
    if (cp < 0x80) {
        out.append(char(cp));
    } else if (cp < 0x800) {
        out.append(char(0xC0 | (cp >> 6)));
        out.append(char(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.append(char(0xE0 | (cp >> 12)));
        out.append(char(0x80 | ((cp >> 6) & 0x3F)));
        out.append(char(0x80 | (cp & 0x3F)));
    } else {
        out.append(char(0xF0 | (cp >> 18)));
        out.append(char(0x80 | ((cp >> 12) & 0x3F)));
        out.append(char(0x80 | ((cp >> 6) & 0x3F)));
        out.append(char(0x80 | (cp & 0x3F)));
    }
}

bool keptByte(char16_t u) { return u >= EscapeBase + 0x80 && u <= EscapeBase + 0xFF; }

}  // namespace

QString PathFromNative(const QByteArray& bytes)
{
    QString out;
    out.reserve(bytes.size());
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    for (qsizetype i = 0; i < bytes.size();) {
        char32_t cp = 0;
        const int length = sequence(data, bytes.size(), i, cp);
        if (length == 0) {
            out.append(QChar(char16_t(EscapeBase + data[i])));  // always >= 0x80 here
            // Only one byte is passed over, so the next may still start a character: E2 41 gives
            // U+DCE2 and then "A".
            ++i;
            continue;
        }
        if (cp >= 0x10000) {
            out.append(QChar(QChar::highSurrogate(cp)));
            out.append(QChar(QChar::lowSurrogate(cp)));
        } else {
            out.append(QChar(char16_t(cp)));
        }
        i += length;
    }
    return out;
}

QByteArray NativePath(const QString& path)
{
    QByteArray out;
    out.reserve(path.size());
    for (qsizetype i = 0; i < path.size(); ++i) {
        const char16_t u = path.at(i).unicode();
        // Pairs must be tested before keptByte(), because the second half of a real pair can lie
        // in the kept range: U+1F480 is D83D DC80, and its DC80 is not a kept byte.
        if (QChar::isHighSurrogate(u) && i + 1 < path.size() && path.at(i + 1).isLowSurrogate()) {
            appendUtf8(out, QChar::surrogateToUcs4(u, path.at(i + 1).unicode()));
            ++i;
        } else if (keptByte(u)) {
            out.append(char(u - EscapeBase));
        } else if (QChar::isSurrogate(u)) {
            appendUtf8(out, 0xFFFD);  // a lone surrogate that no byte stands behind
        } else {
            appendUtf8(out, u);
        }
    }
    return out;
}

QString DisplayPath(const QString& path)
{
    QString out = path;
    for (qsizetype i = 0; i < out.size(); ++i) {
        const char16_t u = out.at(i).unicode();
        // A proper pair is stepped over whole, so its second half is not mistaken for a lone
        // surrogate.
        if (QChar::isHighSurrogate(u) && i + 1 < out.size() && out.at(i + 1).isLowSurrogate())
            ++i;
        else if (QChar::isSurrogate(u))
            out[i] = QChar(QChar::ReplacementCharacter);
    }
    return out;
}

QString IsolatedPath(const QString& path)
{
    return QChar(0x2068) + DisplayPath(path) + QChar(0x2069);
}
