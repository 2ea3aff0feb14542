// A system clipboard that serves what this program writes from the program
// itself, as X11 and Wayland both do: the write operations and what was
// written, shared by both. A write starts by taking the clipboard; each further
// type of the same write is added to what is offered.
#pragma once

#include "platform/Pasteboard.h"
#include "platform/SelectionTargets.h"

#include <QHash>

class HeldPasteboard : public Pasteboard {
public:
    void clearContents() override;
    void setString(const QString& text) override;
    void setData(const QByteArray& bytes, const QString& type) override;
    void writeFileURLs(const QStringList& paths) override;
    void writeImage(const QImage& image) override;
    void declareTypes(const QStringList& types) override;

protected:
    // Whether what we wrote last is still the clipboard's contents.
    virtual bool holding() = 0;
    // A new write replaced the contents: count the change and take the clipboard.
    virtual void take() = 0;
    // A type was added to the write in hand.
    virtual void added() = 0;

    // One type of what we wrote, or none.
    std::optional<QByteArray> held(const QString& type) const;
    // Every name each type we wrote is offered under, with its bytes.
    QList<SelectionTargets::Offer> heldOffers() const;
    // What a reader asking for one of those names is given; empty for a name not offered.
    QByteArray served(const QString& target) const;

    // What we wrote last, by type in the order given.
    QStringList types_;
    QHash<QString, QByteArray> data_;

private:
    void put(const QString& type, const QByteArray& bytes);
};
