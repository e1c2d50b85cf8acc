// A stand-in written into an Ogg file's comment is replaced in place by the text found
// later: the stream stays valid (libogg checks every page's checksum as it reads) and
// whole, also where the stand-in runs across a page boundary; a file without it is left
// as it was.
#include "gst_fixtures.h"

#include "media/OggHeaderPatch.h"
#include "platform/NativePath.h"
#include "support/TestFiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

namespace {

class Fd {
public:
    explicit Fd(const QString& path) : m_fd(::open(NativePath(path).constData(), O_RDWR | O_CLOEXEC)) {}
    ~Fd()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

const QByteArray StandIn = "TUNEWELL_SOURCE=1234:blake2b-256:" + QByteArray(64, '-');
const QByteArray Found = "TUNEWELL_SOURCE=1234:blake2b-256:" + QByteArray(64, 'a');

TEST(OggHeaderPatch, ReplacesTheStandInAndKeepsTheStreamValid)
{
    struct Case {
        const char* why;
        int filler;  // bytes of a comment before the stand-in
    };
    // Oggmux puts at most 255 segments of 255 bytes on a page: a comment of 70,000 bytes
    // before the stand-in makes the comment packet run over two pages, the stand-in on
    // the second (the next test puts it across the boundary).
    const Case cases[] = {{"a small comment header", 0}, {"the stand-in on the comment's second page", 70000}};
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const QString path = dir.filePath(QStringLiteral("song%1.ogg").arg(c.filler));
        fixtures::ToneSpec spec{fixtures::Format::Ogg, 2.0};
        if (c.filler)
            spec.comments << QStringLiteral("FILLER=") + QString(c.filler, QLatin1Char('f'));
        spec.comments << QString::fromLatin1(StandIn);
        ASSERT_TRUE(fixtures::MakeTone(path, spec));
        const fixtures::Decoded before = fixtures::Decode(path);
        ASSERT_TRUE(before.ok);
        {
            const Fd fd(path);
            ASSERT_TRUE(media::ReplaceInOggHeaders(fd.get(), StandIn, Found));
        }
        const QStringList comments = fixtures::VorbisComments(path);
        EXPECT_TRUE(comments.contains(QString::fromLatin1(Found))) << comments.join('\n').left(500).toStdString();
        EXPECT_FALSE(comments.contains(QString::fromLatin1(StandIn)));
        const fixtures::Decoded after = fixtures::Decode(path);
        EXPECT_TRUE(after.ok);
        EXPECT_EQ(after.samples, before.samples);
        QByteArray report;
        EXPECT_EQ(fixtures::RunTool(QStringLiteral("ogginfo"), {path}, 60000, &report), 0) << report.toStdString();
    }
}

// Across a page boundary: the stand-in is placed by hand so that it starts a few bytes
// before the end of the comment's first page.
TEST(OggHeaderPatch, ReplacesAStandInThatRunsAcrossPages)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The comment packet of a file with one long comment: the first page carries 65,025
    // bytes of it; the vendor string, the counts and the names before the filler take a
    // few dozen. Several filler lengths around that put the boundary inside the stand-in.
    int across = 0;
    for (int filler = 64700; filler <= 65000; filler += 20) {
        const QString path = dir.filePath(QStringLiteral("cut%1.ogg").arg(filler));
        fixtures::ToneSpec spec{fixtures::Format::Ogg, 1.0};
        spec.comments << QStringLiteral("FILLER=") + QString(filler, QLatin1Char('f')) << QString::fromLatin1(StandIn);
        ASSERT_TRUE(fixtures::MakeTone(path, spec));
        QByteArray bytes = ReadFile(path);
        // The stand-in is split when the text between its halves is a page header.
        const qsizetype head = bytes.indexOf(StandIn.left(20));
        if (head >= 0 && bytes.indexOf(StandIn) < 0)
            ++across;
        {
            const Fd fd(path);
            ASSERT_TRUE(media::ReplaceInOggHeaders(fd.get(), StandIn, Found)) << filler;
        }
        EXPECT_TRUE(fixtures::VorbisComments(path).contains(QString::fromLatin1(Found))) << filler;
        QByteArray report;
        EXPECT_EQ(fixtures::RunTool(QStringLiteral("ogginfo"), {path}, 60000, &report), 0) << filler << report.toStdString();
    }
    EXPECT_GT(across, 0) << "no filler length put the stand-in across two pages";
}

TEST(OggHeaderPatch, LeavesAFileWithoutTheStandInAsItWas)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString song = dir.filePath("plain.ogg"), text = dir.filePath("notes.txt");
    fixtures::ToneSpec spec{fixtures::Format::Ogg, 1.0};
    spec.comments << QStringLiteral("TITLE=plain");
    ASSERT_TRUE(fixtures::MakeTone(song, spec));
    WriteFile(text, QByteArray("OggS but not a page ") + StandIn);
    for (const QString& path : {song, text}) {
        const QByteArray before = ReadFile(path);
        const Fd fd(path);
        EXPECT_FALSE(media::ReplaceInOggHeaders(fd.get(), StandIn, Found)) << path.toStdString();
        EXPECT_FALSE(media::ReplaceInOggHeaders(fd.get(), StandIn, Found + "x")) << "lengths differ";
        EXPECT_EQ(ReadFile(path), before);
    }
}

}  // namespace
