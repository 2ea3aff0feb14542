/*
 * Keeps a clipboard in the program's own memory: bytes by type, a list of types in the order they
 * were added, and a count that rises with each clear. Text, file lists and images are converted to
 * bytes and all stored through setData(). Boards obtained by name are shared through a registry,
 * which keeps them alive until releaseGlobally().
 */
#include "platform/MemoryPasteboard.h"

#include "platform/Representation.h"

namespace {

QHash<QString, std::shared_ptr<MemoryPasteboard>>& registry()
{
    static QHash<QString, std::shared_ptr<MemoryPasteboard>> pasteboards;
    return pasteboards;
}

}  // namespace

MemoryPasteboard::MemoryPasteboard(QString name)
    : name_(std::move(name))
{
}

std::shared_ptr<MemoryPasteboard> MemoryPasteboard::withName(const QString& name)
{
    // For a new name operator[] inserts an empty pointer, and the reference lets the next lines
    // fill it in place.
    std::shared_ptr<MemoryPasteboard>& pasteboard = registry()[name];
    if (!pasteboard)
        pasteboard = std::make_shared<MemoryPasteboard>(name);
    return pasteboard;
}

void MemoryPasteboard::releaseGlobally()
{
    clearContents();
    const auto it = registry().constFind(name_);
    // Another board may be registered under this name, and it must stay. Erasing can drop the last
    // reference to this object, so no member may be touched afterwards.
    if (it != registry().cend() && it->get() == this)
        registry().erase(it);
}

std::optional<QString> MemoryPasteboard::string()
{
    const auto it = data_.constFind(PasteboardType::string);
    if (it == data_.cend())
        return std::nullopt;
    return QString::fromUtf8(*it);
}

std::optional<QByteArray> MemoryPasteboard::data(const QString& type)
{
    const auto it = data_.constFind(type);
    if (it == data_.cend())
        return std::nullopt;
    return *it;
}

std::optional<QStringList> MemoryPasteboard::fileURLs()
{
    const auto it = data_.constFind(PasteboardType::fileURL);
    return it == data_.cend() ? std::nullopt : Representation::localPaths(*it);
}

void MemoryPasteboard::clearContents()
{
    ++count_;
    types_.clear();
    data_.clear();
}

void MemoryPasteboard::setString(const QString& text)
{
    setData(text.toUtf8(), PasteboardType::string);
}

void MemoryPasteboard::setData(const QByteArray& bytes, const QString& type)
{
    // Writing a type again replaces its bytes but keeps its place in the order.
    if (!types_.contains(type))
        types_.append(type);
    data_.insert(type, bytes);
}

void MemoryPasteboard::writeFileURLs(const QStringList& paths)
{
    setData(Representation::uriList(paths), PasteboardType::fileURL);
}

void MemoryPasteboard::writeImage(const QImage& image)
{
    const QByteArray png = Representation::png(image);
    if (!png.isEmpty())
        setData(png, PasteboardType::png);
}

void MemoryPasteboard::declareTypes(const QStringList& types)
{
    clearContents();
    // Declared types have no bytes yet: data() returns none for them until setData() supplies
    // some.
    types_ = types;
    types_.removeDuplicates();
}
