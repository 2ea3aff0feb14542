// A command that can be bound to a global key combination.
#pragma once

#include "keys/KeyCombo.h"

#include <QString>

struct ClipAction {
    quint32 id = 0;
    // Shown in the settings window.
    QString name;
    // The symbol image shown beside the name.
    QString symbol;
    // The combination used until the user binds another.
    KeyCombo def;

    bool operator==(const ClipAction&) const = default;
};
