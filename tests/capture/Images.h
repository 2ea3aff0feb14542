// Image bytes for the capture tests: real encodings of a small picture, and a
// PNG whose header claims any size without the pixels to match.
#pragma once

#include <QBuffer>
#include <QImage>
#include <QtEndian>

#include <array>

inline QByteArray encoded(int width, int height, const char* format)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(QColor(255, 140, 0));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    image.save(&buffer, format);
    return bytes;
}

// A valid header and one tiny data chunk: a decoder that trusted the header
// would allocate width × height pixels before finding the data short.
inline QByteArray pngClaiming(quint32 width, quint32 height)
{
    const auto crc32 = [](const QByteArray& data) {
        quint32 crc = 0xffffffffu;
        for (const char byte : data) {
            crc ^= quint8(byte);
            for (int bit = 0; bit < 8; ++bit)
                crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
        }
        return ~crc;
    };
    const auto chunk = [&](const QByteArray& type, const QByteArray& data) {
        std::array<uchar, 4> number{};
        qToBigEndian(quint32(data.size()), number.data());
        QByteArray out(reinterpret_cast<const char*>(number.data()), 4);
        out += type + data;
        qToBigEndian(crc32(type + data), number.data());
        return out + QByteArray(reinterpret_cast<const char*>(number.data()), 4);
    };
    QByteArray header(13, '\0');
    qToBigEndian(width, header.data());
    qToBigEndian(height, header.data() + 4);
    header[8] = 8;  // bits per channel
    header[9] = 6;  // RGBA
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", QByteArray(16, '\0'))
        + chunk("IEND", {});
}
