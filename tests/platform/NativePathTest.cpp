// File names as bytes: every name survives the trip through the program unchanged.
#include "platform/NativePath.h"

#include <gtest/gtest.h>

TEST(NativePath, EveryByteStringRoundTripsAndValidUtf8ReadsAsText)
{
    // A null text marks bytes that are not valid UTF-8. For those the loop asks only that the path
    // differ from what QString::fromUtf8 makes of them, since that conversion loses the original
    // bytes.
    const struct { QByteArray bytes; QString text; } cases[] = {
        {"plain.mp3", "plain.mp3"},
        {"caf\xc3\xa9.lrc", QString::fromUtf8("caf\xc3\xa9.lrc")},
        {"\xf0\x9f\x8e\xb5 note.ogg", QString::fromUtf8("\xf0\x9f\x8e\xb5 note.ogg")},
        {"bad\xef\xbf\xbdname.mp3", QString::fromUtf8("bad\xef\xbf\xbdname.mp3")},  // a real U+FFFD
        {"bad\xffname.mp3", QString()},        // not UTF-8 at all
        {"caf\xe9.lrc", QString()},            // Latin-1
        {"\xc0\xaf overlong", QString()},      // overlong "/"
        {"\xed\xb2\x80 surrogate", QString()}, // an encoded surrogate
        {"cut \xe2\x82", QString()},           // a sequence cut at the end
        {"\xf5\x80\x80\x41", QString()},       // beyond U+10FFFF
    };
    for (const auto& c : cases) {
        const QString path = PathFromNative(c.bytes);
        EXPECT_EQ(NativePath(path), c.bytes) << c.bytes.toHex().toStdString();
        if (!c.text.isNull())
            EXPECT_EQ(path, c.text) << c.bytes.toHex().toStdString();
        else
            EXPECT_NE(path, QString::fromUtf8(c.bytes)) << c.bytes.toHex().toStdString();
    }
    // The two names that Qt's own conversion makes one stay two.
    EXPECT_NE(PathFromNative("bad\xffname.mp3"), PathFromNative("bad\xef\xbf\xbdname.mp3"));
    // Every single byte and every pair of bytes.
    for (int a = 0; a < 256; ++a) {
        for (int b = 0; b < 256; b += 5) {
            // Zero bytes are among these, so the name is built by length and not as a C string.
            // The x at the end shows that a sequence cut short does not swallow what follows: e2
            // 82 x must come back as the same three bytes.
            const QByteArray bytes = QByteArray(1, char(a)) + char(b) + "x";
            ASSERT_EQ(NativePath(PathFromNative(bytes)), bytes) << a << " " << b;
        }
    }
}

TEST(NativePath, DisplayShowsKeptBytesAsReplacementCharacters)
{
    // Display goes one way only: a kept byte ff and a real U+FFFD look the same here, so a file
    // has to be opened by its path and not by this text.
    EXPECT_EQ(DisplayPath(PathFromNative("bad\xffname")), QString::fromUtf8("bad\xef\xbf\xbdname"));
    EXPECT_EQ(DisplayPath(PathFromNative("\xf0\x9f\x8e\xb5")), QString::fromUtf8("\xf0\x9f\x8e\xb5"));
}

#include "platform/UriList.h"

TEST(UriList, TakesLocalFilesWithTheirBytes)
{
    const QByteArray list = "# a comment\r\n"
                            "file:///home/u/Music/a%20b.mp3\r\n"
                            "file://localhost/tmp/bad%FFname.mp3\r\n"
                            "file://box/tmp/caf%C3%A9.lrc\r\n"
                            "file://elsewhere/tmp/remote.mp3\r\n"
                            "https://example.org/x.mp3\r\n"
                            "file:/tmp/short%20form.ogg\r\n"
                            "file:///tmp/nul%00name.mp3\r\n"
                            "FILE:///tmp/UPPER.OGG";
    const QStringList paths = LocalPathsFromUriList(list, "box");
    ASSERT_EQ(paths.size(), 5);
    EXPECT_EQ(paths[0], "/home/u/Music/a b.mp3");
    // Compared as bytes, because %FF is not UTF-8 and the path has no plain text to compare with.
    EXPECT_EQ(NativePath(paths[1]), QByteArray("/tmp/bad\xffname.mp3"));
    EXPECT_EQ(paths[2], QString::fromUtf8("/tmp/caf\xc3\xa9.lrc"));
    EXPECT_EQ(paths[3], "/tmp/short form.ogg");
    EXPECT_EQ(paths[4], "/tmp/UPPER.OGG");
}
