/*
 * Does everything that can fail, which is finding and reading the image, before touching the
 * clipboard, then clears it and offers the clip in the form its kind calls for.
 */
#include "capture/ClipWriter.h"

#include "platform/Pasteboard.h"
#include "store/Store.h"

#include <QFile>

namespace ClipWriter {

bool write(Pasteboard& target, const Store& store, const Clip& clip)
{
    QByteArray imageBytes;
    if (clip.kind == Kind::image) {
        const std::optional<QString> path = store.imageURL(clip);
        if (!path)
            return false;
        QFile file(*path);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        imageBytes = file.readAll();
        // readAll also returns what it got before an error, so only this check tells a broken read
        // from a whole image.
        if (file.error() != QFileDevice::NoError)
            return false;
    }

    target.clearContents();
    switch (clip.kind) {
    case Kind::text:
    case Kind::link:
        target.setString(clip.text.toString());
        // Rich text joins the plain text already set; the stored name's ending picks its type, and
        // without ".html" it is offered as RTF.
        if (const std::optional<QByteArray> rich = store.richData(clip))
            target.setData(*rich, clip.rich->endsWith(QLatin1String(".html")) ? PasteboardType::html : PasteboardType::rtf);
        break;
    case Kind::image:
        // Stored as PNG already: served as it is, never decoded here.
        target.setData(imageBytes, PasteboardType::png);
        break;
    case Kind::file:
        target.writeFileURLs(clip.files());
        break;
    }
    return true;
}

}  // namespace ClipWriter
