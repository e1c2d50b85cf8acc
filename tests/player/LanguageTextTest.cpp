// The Qt-free pieces of the language file: line splitting and the two UTF-8 decoders.
#include "player/LineReader.h"
#include "player/Utf8Decode.h"

#include <gtest/gtest.h>

#include <vector>

using namespace textfile;

namespace {

// Collects lines until the reader reports something other than Line. 'chunk' limits what the
// source gives per read and 'buffer' is the reader's own size, so a test can place the seams
// between reads wherever it likes.
std::vector<std::string> readAll(std::string_view data, std::size_t chunk, std::size_t buffer)
{
    MemoryByteSource source(data, chunk);
    LineReader reader(source, buffer);
    std::vector<std::string> lines;
    std::string line;
    while (reader.next(&line) == LineStatus::Line)
        lines.push_back(line);
    // The loop has already used up the first End, so this is a second call. A failure would show
    // here too, since Failed repeats, and the string must come back empty, not holding the last
    // line.
    EXPECT_EQ(reader.next(&line), LineStatus::End) << "End repeats";
    EXPECT_EQ(line, "");
    return lines;
}

struct LineCase {
    const char* name;
    std::string data;
    std::vector<std::string> lines;
};

// Runs each case with nine pairs of read and buffer size. With one byte per read, a CR and its LF
// arrive separately, so the reader has to remember the CR from one read to the next.
TEST(LineReader, SplitsLinesAlikeForEveryReadSize)
{
    // 70000 bytes exceed even the largest buffer used below, 65536, so the line must be put
    // together from more than one filling.
    const std::string longLine(70000, 'x');  // longer than the reader's buffer
    // Byte 26 ends only the text of its own line: after "ab" the rest is skipped up to the break,
    // and "ef" follows as usual. A last line made of that byte alone still counts as an empty
    // line. The NUL case gives explicit lengths, because a plain literal would stop at the NUL.
    const std::vector<LineCase> cases = {
        {"empty input has no line", "", {}},
        {"LF", "a\nb\n", {"a", "b"}},
        {"CR LF", "a\r\nb\r\n", {"a", "b"}},
        {"last line without break", "a\nb", {"a", "b"}},
        {"empty lines", "\n\n", {"", ""}},
        {"lone CR dropped, line goes on", "a\rb\nc\r", {"ab", "c"}},
        {"CR CR LF", "a\r\r\nb", {"a", "b"}},
        {"byte 26 ends the text, rest skipped", "ab\x1A" "cd\r\nef\n", {"ab", "ef"}},
        {"byte 26 first", "\x1A\n", {""}},
        {"byte 26 on the last line", "a\nb\x1A\x1A\n\x1A", {"a", "b", ""}},
        {"NUL kept", std::string("a\0b\n", 4), {std::string("a\0b", 3)}},
        {"long line", longLine + "\nz", {longLine, "z"}},
    };
    for (const LineCase& c : cases) {
        for (std::size_t chunk : {std::size_t(1), std::size_t(3), MemoryByteSource::never})
            for (std::size_t buffer : {std::size_t(1), std::size_t(2), std::size_t(64 * 1024)})
                EXPECT_EQ(readAll(c.data, chunk, buffer), c.lines)
                    << c.name << " chunk " << chunk << " buffer " << buffer;
    }
}

// A null pointer skips a line without storing it. The first line is 8 bytes with its break, twice
// the buffer of 4, and must still count as one line.
TEST(LineReader, SkippedLineKeepsNothingAndCountsOnce)
{
    MemoryByteSource source("first\x1A\r\nsecond\n");
    LineReader reader(source, 4);
    EXPECT_EQ(reader.next(nullptr), LineStatus::Line);
    std::string line;
    EXPECT_EQ(reader.next(&line), LineStatus::Line);
    EXPECT_EQ(line, "second");
}

class CountingSource : public ByteSource {
public:
    explicit CountingSource(std::string_view data, std::size_t failAt) : m_inner(data, 4, failAt) {}
    // Counts before passing the call on, so failing reads are counted as well.
    std::ptrdiff_t read(unsigned char* b, std::size_t n) override { ++calls; return m_inner.read(b, n); }
    int calls = 0;
private:
    MemoryByteSource m_inner;
};

TEST(LineReader, FailurePartWayGivesEarlierLinesThenSticks)
{
    // "one" and its break fill offsets 0 to 3 and "tw" 4 and 5, so the fault at 6 strikes before
    // the final "o".
    CountingSource source("one\ntwo\nthree\n", 6);  // fails inside "two"
    LineReader reader(source, 64);
    std::string line;
    ASSERT_EQ(reader.next(&line), LineStatus::Line);
    EXPECT_EQ(line, "one");
    EXPECT_EQ(reader.next(&line), LineStatus::Failed);
    const int calls = source.calls;
    EXPECT_EQ(reader.next(&line), LineStatus::Failed);
    EXPECT_EQ(source.calls, calls) << "a failed source is not asked again";
}

// The expected text is in UTF-16 units, not characters, so that lone surrogates and pairs can be
// written out.
struct DecodeCase {
    const char* name;
    std::string bytes;
    std::u16string text;
};

// The decoder is lenient about values and strict about structure. It masks and shifts without a
// range check: 0xC1 0x81 gives (1 << 6) | 1 = 0x41, "A". A missing or wrong continuation byte
// empties the whole line, including what was already decoded. That is why a four byte form fails:
// three bytes are taken as one unit and the fourth is left without a partner.
TEST(Utf8Decode, TextLines)
{
    const std::vector<DecodeCase> cases = {
        {"ASCII", "Info", u"Info"},
        {"two and three byte forms", "Gr\xC3\xB6\xC3\x9F" "e \xE2\x82\xAC", u"Größe €"},
        {"CJK", "\xE6\x97\xA5\xE6\x9C\xAC", u"日本"},
        {"BOM is a character", "\xEF\xBB\xBFX", u"\uFEFFX"},
        {"overlong two byte form gives its bits", "\xC1\x81", u"A"},
        {"overlong NUL", "\xC0\x80", std::u16string(1, u'\0')},
        {"wrong third byte", "\xE0\x80\xC1", {}},
        {"overlong three byte form gives its bits", "\xE0\x81\x81", u"A"},
        {"encoded surrogate gives its unit", "\xED\xA0\x80", std::u16string(1, char16_t(0xD800))},
        {"stray continuation byte leads a two byte form", "\x81\x81", u"A"},
        {"four byte form empties the line", "ok \xF0\x9F\x98\x80", {}},
        {"lead 0xF0 and up takes two continuations", "\xF5\x80\x80\x41", u"\u5000A"},
        {"lead 0xFF takes two continuations", "\xFF\xBF\xBF", u"\uFFFF"},
        {"five byte form: a three byte form, then a two byte one", "\xF8\x88\x80\x80\x80",
         std::u16string({char16_t(0x8200), char16_t(0)})},
        {"four byte form cut after three", "\xF0\x9F\x98", std::u16string(1, char16_t(0x7D8))},
        {"Latin-1 byte empties the line", "caf\xE9 ok", {}},
        {"sequence cut by the line end", "ab\xC3", {}},
        {"three byte form cut", "ab\xE2\x82", {}},
        {"wrong continuation", "\xC3(", {}},
        {"empty", "", {}},
    };
    for (const DecodeCase& c : cases)
        EXPECT_EQ(DecodeTextLine(c.bytes), c.text) << c.name;
}

// Unlike text lines, a name is never emptied: a byte that does not belong to a valid sequence
// becomes the character of the same value. In 0xE9 0xC3 0xA9 the first byte lacks its
// continuations and shows as "é" by itself, then the other two decode to a second "é".
TEST(Utf8Decode, LanguageNameKeepsEveryByte)
{
    const std::vector<DecodeCase> cases = {
        {"ASCII", "English", u"English"},
        {"UTF-8", "\xD0\xA0\xD1\x83\xD1\x81\xD1\x81\xD0\xBA\xD0\xB8\xD0\xB9", u"Русский"},
        {"beyond U+FFFF as a pair", "\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7", u"\U0001F1EB\U0001F1F7"},
        {"Latin-1 name", "Fran\xE7" "ais", u"Français"},
        {"Latin-1 next to UTF-8", "\xE9\xC3\xA9", u"éé"},
        {"overlong shown byte by byte", "\xC0\x80", u"\u00C0\u0080"},
        {"encoded surrogate shown byte by byte", "\xED\xA0\x80", u"\u00ED\u00A0\u0080"},
        {"beyond U+10FFFF shown byte by byte", "\xF4\x90\x80\x80", u"\u00F4\u0090\u0080\u0080"},
        {"cut at the end", "ab\xE2\x82", u"ab\u00E2\u0082"},
    };
    for (const DecodeCase& c : cases)
        EXPECT_EQ(DecodeLanguageName(c.bytes), c.text) << c.name;
}

} // namespace
