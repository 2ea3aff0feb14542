/*
 * Lists what an X11 client offers on the selection, pinning the reader to the ownership just seen
 * so that the targets asked for belong to that holder.
 */
#include "platform/x11/XwaylandClipboard.h"

#include "platform/SelectionTargets.h"

std::optional<QStringList> XwaylandClipboard::clientTypes(QDeadlineTimer deadline)
{
    const std::optional<SelectionReader::Holder> holder = reader_.holder();
    if (!holder || holder->change.owner == XCB_NONE || holder->windowManager)
        return QStringList();
    reader_.pin(holder->change);
    const QStringList targets = reader_.targets(deadline);
    // Unpinned before the result is judged, so a holder that did not answer leaves no pin behind.
    reader_.pin(std::nullopt);
    if (targets.isEmpty())
        return std::nullopt;
    return SelectionTargets::types(targets);
}
