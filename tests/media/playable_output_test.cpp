// What a transcode writes for a player, decided without GStreamer: the output's rate and
// channel count, and the cover picture made small.
#include "gst_fixtures.h"

#include "media/CoverArt.h"
#include "media/PlayableFormat.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <gtest/gtest.h>

using namespace media;

namespace {

// Rates up to 48000 are kept, also odd ones such as 22050. Above that, multiples of 44100 give
// 44100 (132300 is 3 x 44100) and the rest give 48000, also 64000 and 48001, which are multiples
// of neither.
TEST(PlayableFormat, RatesAbove48kHzComeDownInTheirFamily)
{
    const struct {
        int source;
        int played;
    } cases[] = {
        {8000, 8000},     {22050, 22050},   {32000, 32000},   {44100, 44100},  {48000, 48000},
        {48001, 48000},   {64000, 48000},   {88200, 44100},   {96000, 48000},  {132300, 44100},
        {176400, 44100},  {192000, 48000},  {352800, 44100},  {384000, 48000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlayableRate(c.source), c.played) << c.source;
}

TEST(PlayableFormat, MoreThanTwoChannelsBecomeStereo)
{
    EXPECT_EQ(PlayableChannels(1), 1);
    EXPECT_EQ(PlayableChannels(2), 2);
    EXPECT_EQ(PlayableChannels(3), 2);
    EXPECT_EQ(PlayableChannels(6), 2);
    EXPECT_EQ(PlayableChannels(8), 2);
}

// QImage::save needs a device to write to, so a buffer over the returned array stands in for a
// file.
QByteArray Encoded(const QImage& image, const char* format)
{
    QByteArray data;
    QBuffer out(&data);
    out.open(QIODevice::WriteOnly);
    image.save(&out, format);
    return data;
}

// A new QImage's pixels are uninitialised, so fill() is needed for a known picture.
QImage Solid(int width, int height, QImage::Format format = QImage::Format_RGB32, QRgb colour = 0xFF3366CC)
{
    QImage image(width, height, format);
    image.fill(colour);
    return image;
}

// Whatever the picture, the result is a JPEG within 300x300 px and 64 KB, proportions kept
// and never enlarged.
TEST(PlayerCover, FitsSizeAndBytesKeepingProportions)
{
    // The longer side decides the scale: 4000x3000 shrinks by 300/4000 to 300x225, and 10x3000 by
    // 300/3000 to 1x300, where the width is down to its last pixel.
    const struct {
        const char* name;
        QByteArray picture;
        QSize expected;
    } cases[] = {
        {"huge noisy JPEG", fixtures::NoisyJpeg(4000, 3000, 100), {300, 225}},
        {"noise just at the limit", fixtures::NoisyJpeg(300, 300, 100), {300, 300}},
        {"small PNG stays small", Encoded(Solid(120, 80), "PNG"), {120, 80}},
        {"tall sliver", Encoded(Solid(10, 3000), "PNG"), {1, 300}},
        {"tiny PNG", fixtures::TinyPng(), {1, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray cover = PlayerCover(c.picture);
        ASSERT_FALSE(cover.isEmpty());
        EXPECT_LE(cover.size(), CoverMaxBytes);
        // QBuffer takes a non-const array; opened read-only, it leaves the cover unchanged.
        QBuffer read(const_cast<QByteArray*>(&cover));
        read.open(QIODevice::ReadOnly);
        EXPECT_EQ(QImageReader::imageFormat(&read), QByteArray("jpeg"));
        EXPECT_EQ(QImage::fromData(cover).size(), c.expected);
    }
}

TEST(PlayerCover, TransparencyShowsOnWhite)
{
    // The pixels are black with alpha 0. Dropping the alpha would give grey 0; laid on white they
    // come near 255, and 240 leaves room for JPEG loss.
    const QImage back = QImage::fromData(PlayerCover(Encoded(Solid(50, 50, QImage::Format_ARGB32, 0x00000000), "PNG")));
    ASSERT_FALSE(back.isNull());
    EXPECT_GT(qGray(back.pixel(25, 25)), 240);
}

TEST(PlayerCover, WhatIsNoPictureGivesNone)
{
    // Twenty bytes keep the PNG signature but end inside the first chunk.
    const QByteArray truncated = fixtures::TinyPng().left(20);
    for (const QByteArray& bad : {QByteArray(), QByteArray("not a picture at all"), truncated})
        EXPECT_TRUE(PlayerCover(bad).isEmpty());
}

}  // namespace
