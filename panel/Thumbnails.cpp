#include "panel/Thumbnails.h"

#include <QImageReader>

namespace {

constexpr int thumbSide = 480;

}  // namespace

Thumbnails::Thumbnails(QObject* parent) : QObject(parent)
{
    worker.setMaxThreadCount(1);
}

Thumbnails::~Thumbnails()
{
    // Only the picture being decoded is waited for, not those still asked for.
    worker.clear();
    worker.waitForDone();
}

std::optional<QImage> Thumbnails::cached(const QString& path) const
{
    if (const QImage* hit = cache.object(path))
        return *hit;
    return std::nullopt;
}

void Thumbnails::request(const QString& path)
{
    if (cache.contains(path) || decoding.contains(path))
        return;
    decoding.insert(path);
    worker.start([this, path] {
        const QImage image = decode(path).value_or(QImage());
        QMetaObject::invokeMethod(this, [this, path, image] {
            decoding.remove(path);
            if (!image.isNull())
                keep(path, image);
            emit decoded(path, image);
        }, Qt::QueuedConnection);
    });
}

std::optional<QImage> Thumbnails::now(const QString& path)
{
    if (std::optional<QImage> hit = cached(path))
        return hit;
    std::optional<QImage> image = decode(path);
    if (image)
        keep(path, *image);
    return image;
}

std::optional<QImage> Thumbnails::decode(const QString& path)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QSize full = reader.size();
    // Without a size up front the image could only be shrunk after decoding it whole.
    if (!full.isValid() || full.isEmpty())
        return std::nullopt;
    if (full.width() > thumbSide || full.height() > thumbSide)
        reader.setScaledSize(full.scaled(thumbSide, thumbSide, Qt::KeepAspectRatio));
    QImage image = reader.read();
    if (image.isNull())
        return std::nullopt;
    // Orientation is applied after scaling, so rotated pictures stay within bounds too.
    if (image.width() > thumbSide || image.height() > thumbSide)
        image = image.scaled(thumbSide, thumbSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image;
}

void Thumbnails::keep(const QString& path, const QImage& image)
{
    cache.insert(path, new QImage(image), qMax<qsizetype>(1, image.sizeInBytes() / 1024));
}
