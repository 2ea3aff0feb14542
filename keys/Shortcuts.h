// The bindable actions and the user's bindings, kept as the "hotkeys" value of
// the settings: action id in decimal to the combination's JSON, empty data for
// an action the user unbound. One combination belongs to at most one action.
#pragma once

#include "keys/ClipAction.h"

#include <QList>
#include <QSettings>

#include <optional>

class Shortcuts final {
public:
    Shortcuts() = delete;

    // Ctrl+Alt, the modifiers of both defaults; Ctrl+Shift+V and C belong to terminals.
    static constexpr quint32 cmdOption = ModifierMask::command | ModifierMask::option;

    // Opening the panel, then sequential paste.
    static const QList<ClipAction>& actions();
    static const ClipAction& stackAction();

    // The settings object the bindings are read from and written to; on first
    // use the same as the preferences' (Prefs::d()).
    static QSettings& defaults();
    // Points defaults() at another settings object, which must outlive its use
    // here; nullptr goes back to the first.
    static void setDefaults(QSettings* settings);

    // The action's combination: the stored one, none when stored as empty or
    // unreadable, the default when nothing is stored.
    static std::optional<KeyCombo> combo(quint32 id);
    // Binds the action, or unbinds it when the combination is absent. Other
    // actions holding the same key and modifiers lose theirs; answers their ids.
    static QList<quint32> set(quint32 id, const std::optional<KeyCombo>& combination);
    // Every action back to its default.
    static void resetAll();

private:
    static QSettings* replacement;
};
