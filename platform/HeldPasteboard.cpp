/*
 * Keeps the written types and their bytes, and tells the subclass through take or added when they
 * change. The write methods pass through put, which extends the current write while holding() is
 * true and otherwise starts afresh. The stored contents are updated before either hook runs, so a
 * hook can already read them.
 */
#include "platform/HeldPasteboard.h"

#include "platform/Representation.h"

std::optional<QByteArray> HeldPasteboard::held(const QString& type) const
{
    const auto it = data_.constFind(type);
    return it == data_.cend() ? std::nullopt : std::optional(*it);
}

QList<SelectionTargets::Offer> HeldPasteboard::heldOffers() const
{
    QList<SelectionTargets::Offer> offers;
    for (const QString& type : types_)
        offers.append(SelectionTargets::offers(type, held(type)));
    return offers;
}

// A declared type still without bytes gives the same empty result as an unknown name.
QByteArray HeldPasteboard::served(const QString& target) const
{
    for (const SelectionTargets::Offer& offer : heldOffers()) {
        if (offer.target == target)
            return offer.bytes.value_or(QByteArray());
    }
    return {};
}

void HeldPasteboard::put(const QString& type, const QByteArray& bytes)
{
    // Adds to what we just wrote; if another client took the clipboard meanwhile, this starts a new write.
    const bool adding = holding();
    if (!adding) {
        types_.clear();
        data_.clear();
    }
    // Writing a type again replaces its bytes but keeps its place in the order.
    if (!types_.contains(type))
        types_.append(type);
    data_.insert(type, bytes);
    if (adding)
        added();
    else
        take();
}

void HeldPasteboard::clearContents()
{
    types_.clear();
    data_.clear();
    take();
}

void HeldPasteboard::declareTypes(const QStringList& types)
{
    types_ = types;
    types_.removeDuplicates();
    data_.clear();
    take();
}

void HeldPasteboard::setString(const QString& text)
{
    put(PasteboardType::string, text.toUtf8());
}

void HeldPasteboard::setData(const QByteArray& bytes, const QString& type)
{
    put(type, bytes);
}

void HeldPasteboard::writeFileURLs(const QStringList& paths)
{
    put(PasteboardType::fileURL, Representation::uriList(paths));
}

void HeldPasteboard::writeImage(const QImage& image)
{
    const QByteArray png = Representation::png(image);
    // An image that cannot be encoded leaves the clipboard as it was.
    if (!png.isEmpty())
        put(PasteboardType::png, png);
}
