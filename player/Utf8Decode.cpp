/*
 * Turns the bytes of one line into UTF-16 in two independent ways. The lenient decoder looks at a
 * few lead bits and gives up on the whole line at the first bad sequence. The strict one asks
 * wellFormedLength about each position and falls back to a single byte where that returns 0, so it
 * gets through any input.
 */
#include "player/Utf8Decode.h"

namespace textfile {

namespace {

bool isContinuation(unsigned char b) { return b >= 0x80 && b <= 0xBF; }

unsigned char at(std::string_view s, std::size_t i) { return static_cast<unsigned char>(s[i]); }

// Length of the well-formed UTF-8 sequence at s[i] (RFC 3629: no overlongs, no
// surrogates, nothing above U+10FFFF), or 0 when the byte starts none.
std::size_t wellFormedLength(std::string_view s, std::size_t i)
{
    const std::size_t left = s.size() - i;
    const unsigned char b0 = at(s, i);
    if (b0 < 0x80)
        return 1;
    // Narrowed below for four leads: E0 80 and F0 80 would start overlong forms, ED A0 a
    // surrogate, and F4 90 a value above U+10FFFF.
    unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
    std::size_t len = 0;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        len = 2;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        len = 3;
        if (b0 == 0xE0) lo = 0xA0;
        if (b0 == 0xED) hi = 0x9F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        len = 4;
        if (b0 == 0xF0) lo = 0x90;
        if (b0 == 0xF4) hi = 0x8F;
    } else {
        return 0;
    }
    // Must come before the second byte is looked at: a sequence cut off by the end of the line
    // would be read past its end.
    if (left < len)
        return 0;
    if (at(s, i + 1) < lo || at(s, i + 1) > hi)
        return 0;
    for (std::size_t k = 2; k < len; ++k)
        if (!isContinuation(at(s, i + k)))
            return 0;
    return len;
}

} // namespace

std::u16string DecodeTextLine(std::string_view bytes)
{
    // Never more characters than bytes: decode into a buffer of that size, then trim.
    std::u16string out(bytes.size(), u'\0');
    std::size_t used = 0;
    const std::size_t n = bytes.size();
    for (std::size_t i = 0; i < n;) {
        const unsigned char b = at(bytes, i);
        if (b < 0x80) {
            out[used++] = char16_t(b);
            ++i;
        } else if (!(b & 0x20)) {
            // Bytes 0x80 to 0x9F come here as leads as well. For C3 A9 the payloads are 3 and
            // 0x29, which give 0xE9.
            if (i + 1 >= n || !isContinuation(at(bytes, i + 1)))
                return {};
            out[used++] = char16_t(((b & 0x1Fu) << 6) | (at(bytes, i + 1) & 0x3Fu));
            i += 2;
        } else {
            // Four-byte UTF-8 fails one step later: of F0 9F 8E B5 the first three bytes pass,
            // then B5 is taken as a lead and finds no two continuation bytes after it.
            if (i + 2 >= n || !isContinuation(at(bytes, i + 1)) || !isContinuation(at(bytes, i + 2)))
                return {};
            out[used++] = char16_t(((b & 0x0Fu) << 12) | ((at(bytes, i + 1) & 0x3Fu) << 6)
                                   | (at(bytes, i + 2) & 0x3Fu));
            i += 3;  // any lead with bit 0x20 set, 0xF0 to 0xFF included, takes two
        }
    }
    out.resize(used);
    return out;
}

std::u16string DecodeLanguageName(std::string_view bytes)
{
    std::u16string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t len = wellFormedLength(bytes, i);
        const unsigned char b0 = at(bytes, i);
        if (len == 0) {
            // Just this one byte is used up, and the next is tried afresh: E9 74 gives U+00E9 and
            // then "t".
            out.push_back(char16_t(b0));  // Latin-1 fallback
            ++i;
            continue;
        }
        char32_t c = 0;
        switch (len) {
        case 1: c = b0; break;
        case 2: c = b0 & 0x1Fu; break;
        case 3: c = b0 & 0x0Fu; break;
        default: c = b0 & 0x07u; break;
        }
        for (std::size_t k = 1; k < len; ++k)
            c = (c << 6) | (at(bytes, i + k) & 0x3Fu);
        if (c > 0xFFFF) {
            // A surrogate pair, for example U+1F3B5: less 0x10000 it is 0xF3B5, whose upper bits
            // 0x3C give D83C and whose lower ten bits 0x3B5 give DFB5.
            c -= 0x10000;
            out.push_back(char16_t(0xD800 + (c >> 10)));
            out.push_back(char16_t(0xDC00 + (c & 0x3FF)));
        } else {
            out.push_back(char16_t(c));
        }
        i += len;
    }
    return out;
}

} // namespace textfile
