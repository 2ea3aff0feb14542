/*
 * Reads the callback at each trigger, so it may be replaced or emptied later.
 */
#include "panel/BlockItem.h"

BlockItem::BlockItem(const QString& title, std::function<void()> run, QObject* parent)
    : QAction(title, parent), block(std::move(run))
{
    connect(this, &QAction::triggered, this, [this] {
        if (block)
            block();
    });
}
