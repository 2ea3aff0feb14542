// A clipboard held in this process alone: the self-check's private named
// pasteboard, and the stand-in for the system clipboard in tests of logic.
#pragma once

#include "platform/Pasteboard.h"

#include <QHash>

#include <memory>

class MemoryPasteboard final : public Pasteboard {
public:
    explicit MemoryPasteboard(QString name = {});

    // The pasteboard registered under name, made on first use; every caller that
    // asks for the same name gets the same one until it is released.
    static std::shared_ptr<MemoryPasteboard> withName(const QString& name);
    const QString& name() const { return name_; }
    // Empties it and takes its name out of the registry; holders keep a working,
    // empty pasteboard, and the name next gives a new one.
    void releaseGlobally();

    qint64 changeCount() override { return count_; }
    QStringList types() override { return types_; }
    std::optional<QString> string() override;
    std::optional<QByteArray> data(const QString& type) override;
    std::optional<QStringList> fileURLs() override;

    void clearContents() override;
    void setString(const QString& text) override;
    void setData(const QByteArray& bytes, const QString& type) override;
    void writeFileURLs(const QStringList& paths) override;
    void writeImage(const QImage& image) override;
    void declareTypes(const QStringList& types) override;

private:
    QString name_;
    qint64 count_ = 0;
    // The types in the order they were declared or added; a declared type may have no data.
    QStringList types_;
    QHash<QString, QByteArray> data_;
};
