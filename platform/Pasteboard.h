// The clipboard as the rest of the program sees it: the operations reading,
// pasting and the self-check rely on, whatever holds the contents.
#pragma once

#include "platform/Notice.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

// Type names, the X11 selection targets.
namespace PasteboardType {
inline const QString string = QStringLiteral("text/plain");
inline const QString rtf = QStringLiteral("text/rtf");
inline const QString html = QStringLiteral("text/html");
inline const QString png = QStringLiteral("image/png");
inline const QString tiff = QStringLiteral("image/tiff");
inline const QString fileURL = QStringLiteral("text/uri-list");
}  // namespace PasteboardType

class Pasteboard {
public:
    virtual ~Pasteboard() = default;

    // Moves whenever anyone, this program included, replaces the contents; read
    // right after an own write it gives the value later readers see.
    virtual qint64 changeCount() = 0;
    // The types present; empty when there is nothing.
    virtual QStringList types() = 0;
    // The plain text, or none.
    virtual std::optional<QString> string() = 0;
    // The bytes of one representation, or none.
    virtual std::optional<QByteArray> data(const QString& type) = 0;
    // The local file paths present, in order, or none.
    virtual std::optional<QStringList> fileURLs() = 0;

    // Empties the contents and moves the change count.
    virtual void clearContents() = 0;
    // Each adds one representation to what was just cleared.
    virtual void setString(const QString& text) = 0;
    virtual void setData(const QByteArray& bytes, const QString& type) = 0;
    // Write whole objects in their standard representations.
    virtual void writeFileURLs(const QStringList& paths) = 0;
    virtual void writeImage(const QImage& image) = 0;
    // Declares the types a copy carries (marker types included), replacing the contents.
    virtual void declareTypes(const QStringList& types) = 0;

    // The change just counted as a read-only pasteboard that another thread may
    // read at leisure: every read belongs to that change's owner and gives nothing
    // once the contents changed again. None where the contents are read here.
    virtual std::unique_ptr<Pasteboard> pinned() { return nullptr; }
    // Nobody holds the contents (their owner exited), known without waiting for
    // another application.
    virtual bool unowned() { return types().isEmpty(); }
    // A selection may still be growing: a mouse button is down, or, where the
    // buttons cannot be asked, the contents changed a moment ago.
    virtual bool selecting() { return false; }

    // Told when the system reports that another client changed the contents, so a
    // watcher can look at once instead of at its next poll. Always told from the
    // event loop, never from inside a call to this pasteboard; not every pasteboard
    // reports.
    Notice changed;
    // True when changed is told of every change: no polling is needed then.
    virtual bool reportsChanges() const { return false; }
    // Told, the same way, when the contents vanished because the application that
    // held them exited.
    Notice ownerGone;
};
