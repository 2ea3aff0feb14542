// One change of the clipboard as a read-only pasteboard, for a thread that reads
// it at leisure: writes do nothing, and the file list comes from the URI list.
#pragma once

#include "platform/Pasteboard.h"
#include "platform/Representation.h"

class PasteboardView : public Pasteboard {
public:
    std::optional<QStringList> fileURLs() override
    {
        const std::optional<QByteArray> list = data(PasteboardType::fileURL);
        return list ? Representation::localPaths(*list) : std::nullopt;
    }

    // A view is never written to.
    void clearContents() override {}
    void setString(const QString&) override {}
    void setData(const QByteArray&, const QString&) override {}
    void writeFileURLs(const QStringList&) override {}
    void writeImage(const QImage&) override {}
    void declareTypes(const QStringList&) override {}
};
