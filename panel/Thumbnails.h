// Thumbnails of image clips, shared by the cards of one panel: decoded at most 480 pixels
// on a side and cached by path. A card asks while it paints and shows a
// placeholder until its picture is ready, so a huge picture never holds the
// UI; decoding runs on one worker thread, one picture at a time.
#pragma once

#include <QCache>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QThreadPool>

#include <optional>

class Thumbnails final : public QObject {
    Q_OBJECT

public:
    explicit Thumbnails(QObject* parent = nullptr);
    ~Thumbnails() override;

    // UI thread. The cached thumbnail of an image file; none when it is not
    // (yet) decoded.
    std::optional<QImage> cached(const QString& path) const;
    // UI thread. Starts decoding the file on the worker unless it is cached or
    // being decoded already; `decoded` tells when it is done.
    void request(const QString& path);
    // UI thread. Whether no picture is being decoded or waiting to be.
    bool idle() const { return decoding.isEmpty(); }
    // UI thread. The thumbnail, from the cache or decoded here and now, for
    // what needs it at once (dragging a card out); none when it cannot be read.
    std::optional<QImage> now(const QString& path);
    // Any thread. Decodes the file at thumbnail size without touching the cache;
    // none for a missing, damaged or too large image.
    static std::optional<QImage> decode(const QString& path);

signals:
    // The thumbnail of `path` was decoded; a null image when it cannot be read.
    void decoded(const QString& path, const QImage& image);

private:
    void keep(const QString& path, const QImage& image);

    // Cost in kilobytes.
    QCache<QString, QImage> cache{96 * 1024};
    QSet<QString> decoding;
    QThreadPool worker;
};
