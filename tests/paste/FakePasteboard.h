// A clipboard in memory for the paste tests: a change counter, a text, bytes per
// type, file paths and written image objects.
#pragma once

#include "platform/Pasteboard.h"

#include <QHash>

// Holds text, typed bytes, file paths and images in separate fields, which the setters fill
// without touching count. The counter rises in clearContents, which declareTypes and copy also go
// through, so a write that clears once and then sets several forms counts as one change.
class FakePasteboard final : public Pasteboard {
public:
    qint64 changeCount() override { return count; }
    QStringList types() override
    {
        QStringList all = bytes.keys();
        if (text)
            all.append(PasteboardType::string);
        if (!files.isEmpty())
            all.append(PasteboardType::fileURL);
        return all;
    }
    std::optional<QString> string() override { return text; }
    std::optional<QByteArray> data(const QString& type) override
    {
        // A type stored with empty bytes gives an empty array; nullopt means the type is absent.
        return bytes.contains(type) ? std::optional(bytes.value(type)) : std::nullopt;
    }
    std::optional<QStringList> fileURLs() override
    {
        return files.isEmpty() ? std::nullopt : std::optional(files);
    }
    void clearContents() override
    {
        ++count;
        text.reset();
        bytes.clear();
        files.clear();
        images.clear();
    }
    void setString(const QString& value) override { text = value; }
    void setData(const QByteArray& value, const QString& type) override { bytes.insert(type, value); }
    void writeFileURLs(const QStringList& paths) override { files = paths; }
    void writeImage(const QImage& image) override { images.append(image); }
    void declareTypes(const QStringList& types) override
    {
        clearContents();
        // Declared types get empty bytes, so types() lists them before setData supplies the
        // content.
        for (const QString& type : types)
            bytes.insert(type, {});
    }

    // Another application's copy.
    void copy(const QString& value)
    {
        clearContents();
        text = value;
    }

    qint64 count = 1;
    std::optional<QString> text;
    QHash<QString, QByteArray> bytes;
    QStringList files;
    QList<QImage> images;
};
