// A menu item that runs a stored callback when chosen; every menu of the
// program is made of them.
#pragma once

#include <QAction>

#include <functional>

class BlockItem final : public QAction {
public:
    BlockItem(const QString& title, std::function<void()> block, QObject* parent);

    std::function<void()> block;
};
