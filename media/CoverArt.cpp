#include "media/CoverArt.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QPainter>

namespace media {

namespace {

QSize FitWithin(const QSize& size, int side)
{
    if (size.width() <= side && size.height() <= side)
        return size;
    QSize fitted = size.scaled(side, side, Qt::KeepAspectRatio);
    return fitted.expandedTo(QSize(1, 1));  // a sliver of a picture keeps one pixel
}

QByteArray Jpeg(const QImage& image, int quality)
{
    QByteArray data;
    QBuffer out(&data);
    if (!out.open(QIODevice::WriteOnly) || !image.save(&out, "JPEG", quality))
        return {};
    return data;
}

}  // namespace

QByteArray PlayerCover(const QByteArray& picture)
{
    QBuffer in;
    in.setData(picture);
    if (!in.open(QIODevice::ReadOnly))
        return {};
    QImageReader reader(&in);
    reader.setAutoTransform(true);
    // Readers that can (JPEG among them) decode straight at the smaller size, so a huge
    // cover is never held whole in memory.
    const QSize stored = reader.size();
    if (stored.isValid() && !stored.isEmpty())
        reader.setScaledSize(FitWithin(stored, CoverMaxSide));
    QImage image = reader.read();
    if (image.isNull())
        return {};
    const QSize fitted = FitWithin(image.size(), CoverMaxSide);
    if (fitted != image.size())
        image = image.scaled(fitted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (image.hasAlphaChannel()) {
        // JPEG has no transparency: see-through parts show on white, not black.
        QImage opaque(image.size(), QImage::Format_RGB32);
        opaque.fill(Qt::white);
        QPainter painter(&opaque);
        painter.drawImage(0, 0, image);
        painter.end();
        image = opaque;
    }
    // Lower the quality until it fits; should even the lowest not do, halve the size.
    for (;;) {
        for (int quality = 90; quality >= 10; quality -= 10) {
            QByteArray jpeg = Jpeg(image, quality);
            if (jpeg.isEmpty())
                return {};  // no JPEG writer
            if (jpeg.size() <= CoverMaxBytes)
                return jpeg;
        }
        if (image.width() <= 16 && image.height() <= 16)
            return {};
        image = image.scaled((image.size() / 2).expandedTo(QSize(1, 1)), Qt::IgnoreAspectRatio,
                             Qt::SmoothTransformation);
    }
}

}  // namespace media
