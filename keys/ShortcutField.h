// The button that shows an action's key combination and, once clicked, records
// a new one from the next key press. It stores nothing: the owner is told
// through onChange and stores the result itself.
#pragma once

#include "keys/KeyCombo.h"

#include <QPushButton>

#include <functional>
#include <optional>

class HotKeys;
class KeyInput;

class ShortcutField final : public QPushButton {
    Q_OBJECT
public:
    // Reads key presses through keys, which outlives it; hotKeys: suspended
    // while recording, when given.
    ShortcutField(quint32 actionID, const KeyInput& keys, HotKeys* hotKeys = nullptr, QWidget* parent = nullptr);
    // A field closed while recording gives the hot keys back.
    ~ShortcutField() override;

    quint32 actionID() const { return actionID_; }
    bool recording() const { return recording_; }

    // Told of a new combination, or of none when the user cleared it.
    std::function<void(const std::optional<KeyCombo>&)> onChange;

    // Shows the current binding, or the prompt while recording.
    void refresh();
    void toggle();
    // Begins recording, unless already recording; the hot keys are suspended
    // meanwhile so that a bound combination is recorded instead of run.
    void start();
    void stop();
    // Decides on one key press while recording: Delete or Backspace clears,
    // Escape cancels, a combination is taken, anything else beeps.
    void handle(quint16 code, quint64 flags, const std::optional<QString>& chars);

protected:
    // While recording, every key press of the application comes here.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The action's name and what the field shows, as a screen reader says them.
    void nameForScreenReaders();

    const quint32 actionID_;
    const KeyInput& keys_;
    HotKeys* hotKeys_;
    bool recording_ = false;
};
