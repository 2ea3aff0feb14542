// The context menu of one clip: paste it as copied, without formatting or
// tidied, pin it to a pinboard, name it, remove it. Built afresh for every
// right click from the clip and the pinboards; choosing runs the given actions.
#pragma once

#include "paste/PasteMode.h"
#include "store/Clip.h"

#include <QList>
#include <QMenu>

#include <functional>
#include <memory>

struct ClipMenuActions {
    std::function<void(const PasteMode&)> paste;
    std::function<void(const QUuid& board)> pin;
    std::function<void()> pinToNewBoard;
    std::function<void()> rename;
    std::function<void()> edit;
    std::function<void()> remove;
};

namespace ClipMenu {

std::unique_ptr<QMenu> build(const Clip& clip, const QList<Board>& boards, const ClipMenuActions& actions);

}  // namespace ClipMenu
