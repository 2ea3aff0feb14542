/*
 * Gives the checks two ways to make clips. copy() goes the whole way, filling the pasteboard and
 * letting the watcher poll it, while capturedText() and capturedImage() build a capture that a
 * check can pass to the store itself. Results are read back through history() and entry(), which
 * query the store afresh on each call.
 */
#include "selfcheck/Scenario.h"

#include "platform/Representation.h"
#include "store/Prefs.h"

#include <QImage>

// The sandbox, workspace and keyboard must stay declared before the watcher and the paster, which
// are constructed from them.
Scenario::Scenario()
    : watcher(sandbox.store(), sandbox.pb(), workspace)
    , paster(sandbox.store(), watcher, keyboard, workspace)
{
}

QString Scenario::passwordManager()
{
    for (const QString& id : Prefs::defaultIgnored()) {
        if (!id.startsWith(QLatin1String("com.apple.")))
            return id;
    }
    // Empty when every default id has the prefix or the list has none.
    return {};
}

void Scenario::copy(const QString& text, const QStringList& extra, const QString& app)
{
    pb().clearContents();
    pb().declareTypes(QStringList{PasteboardType::string} + extra);
    pb().setString(text);
    for (const QString& type : extra)
        pb().setData({}, type);
    // Polls at once, so the caller can look at the result as soon as copy() returns.
    watcher.tick(app, editorName);
}

QByteArray Scenario::png(const QColor& colour)
{
    QImage image(8, 8, QImage::Format_RGBA8888);
    image.fill(colour);
    return Representation::png(image);
}

Captured Scenario::capturedText(const QString& text)
{
    Captured captured;
    captured.text = text;
    return captured;
}

Captured Scenario::capturedImage(const QColor& colour)
{
    Captured captured;
    captured.kind = Kind::image;
    captured.png = png(colour);
    // Has to match the 8 × 8 image that png() draws.
    captured.width = 8;
    captured.height = 8;
    return captured;
}

QList<Clip> Scenario::history(const QString& query) const
{
    return sandbox.store().list(std::nullopt, query);
}

std::optional<Clip> Scenario::entry(qsizetype index) const
{
    const QList<Clip> clips = history();
    // With an empty history even index 0 gives nothing, so newest() needs no check of its own.
    if (index < 0 || index >= clips.size())
        return std::nullopt;
    return clips.at(index);
}
