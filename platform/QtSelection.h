// A selection other than CLIPBOARD (the primary one, which terminals paste)
// through QClipboard, for the paster's own writes: the change count moves with
// every change Qt reports for that selection.
#pragma once

#include "platform/Pasteboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

class QtSelection final : public QObject, public Pasteboard {
public:
    explicit QtSelection(QClipboard::Mode mode)
        : mode_(mode)
    {
        connect(QGuiApplication::clipboard(), &QClipboard::changed, this, [this](QClipboard::Mode changed) {
            if (changed == mode_)
                ++count_;
        });
    }

    qint64 changeCount() override { return count_; }
    QStringList types() override { return mime() ? mime()->formats() : QStringList(); }
    std::optional<QString> string() override
    {
        return mime() && mime()->hasText() ? std::optional(mime()->text()) : std::nullopt;
    }
    std::optional<QByteArray> data(const QString& type) override
    {
        return mime() && mime()->hasFormat(type) ? std::optional(mime()->data(type)) : std::nullopt;
    }
    std::optional<QStringList> fileURLs() override { return std::nullopt; }
    void clearContents() override { publish(new QMimeData); }
    void setString(const QString& text) override { add([&](QMimeData* data) { data->setText(text); }); }
    void setData(const QByteArray& bytes, const QString& type) override
    {
        add([&](QMimeData* data) { data->setData(type, bytes); });
    }
    void writeFileURLs(const QStringList&) override {}
    void writeImage(const QImage& image) override { add([&](QMimeData* data) { data->setImageData(image); }); }
    void declareTypes(const QStringList&) override {}

private:
    const QMimeData* mime() const { return QGuiApplication::clipboard()->mimeData(mode_); }
    // Qt takes a whole QMimeData at a time: copy what is there, add, publish again.
    template <typename Change>
    void add(Change change)
    {
        auto* data = new QMimeData;
        if (const QMimeData* current = mime()) {
            for (const QString& format : current->formats())
                data->setData(format, current->data(format));
        }
        change(data);
        publish(data);
    }
    void publish(QMimeData* data) { QGuiApplication::clipboard()->setMimeData(data, mode_); }

    QClipboard::Mode mode_;
    qint64 count_ = 0;
};
