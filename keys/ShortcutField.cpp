/*
 * Records a key combination by taking over the application's key presses for a while. start
 * suspends the hot keys and installs the event filter; the filter passes a press to handle, which
 * either ends recording through stop or beeps and waits for another. stop undoes both steps and
 * runs before onChange, so the hot keys come back with the binding stored at that moment; a new
 * one needs another HotKeys::apply once the owner has stored it.
 */
#include "keys/ShortcutField.h"

#include "keys/HotKeys.h"
#include "keys/Shortcuts.h"
#include "platform/KeyInput.h"
#include "platform/VirtualKey.h"
#include "store/Palette.h"

#include <QApplication>
#include <QFontDatabase>
#include <QKeyEvent>

#include <algorithm>

ShortcutField::ShortcutField(quint32 actionID, const KeyInput& keys, HotKeys* hotKeys, QWidget* parent)
    : QPushButton(parent), actionID_(actionID), keys_(keys), hotKeys_(hotKeys)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(13);
    font.setWeight(QFont::Medium);
    setFont(font);
    // Linux key names are longer than symbols: the field grows with its title.
    setMinimumWidth(110);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(this, &QPushButton::clicked, this, &ShortcutField::toggle);
    refresh();
}

// hotKeys_ is a plain pointer that stop uses when a recording is under way, so the set has to
// outlive a recording field.
ShortcutField::~ShortcutField()
{
    stop();
}

void ShortcutField::refresh()
{
    if (recording_) {
        setText(tr("キーを押す"));
        QPalette tinted = palette();
        tinted.setColor(QPalette::ButtonText, Palette::accent().resolve(Palette::isDark(tinted)));
        setPalette(tinted);
        nameForScreenReaders();
        return;
    }
    // An empty palette drops the recording tint and lets the field inherit its colours again.
    setPalette(QPalette());
    const std::optional<KeyCombo> combination = Shortcuts::combo(actionID_);
    setText(combination ? combination->display() : tr("なし"));
    setToolTip(tr("押してからキーを押す（delete＝なし・esc＝やめる）"));
    nameForScreenReaders();
}

void ShortcutField::nameForScreenReaders()
{
    const QList<ClipAction>& actions = Shortcuts::actions();
    const auto action = std::find_if(actions.cbegin(), actions.cend(), [this](const ClipAction& each) {
        return each.id == actionID_;
    });
    if (action != actions.cend())
        setAccessibleName(tr("%1、%2").arg(action->name, text()));
}

void ShortcutField::toggle()
{
    if (recording_)
        stop();
    else
        start();
}

void ShortcutField::start()
{
    if (recording_)
        return;
    recording_ = true;
    if (hotKeys_)
        hotKeys_->suspend();
    refresh();
    // Installed on the application rather than the field, so presses arrive whichever of its
    // widgets has the focus.
    QCoreApplication::instance()->installEventFilter(this);
}

void ShortcutField::stop()
{
    // The application object may already be gone when a field is destroyed at exit.
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeEventFilter(this);
    if (!recording_)
        return;
    // Cleared before refresh, which chooses between the prompt and the binding by this flag.
    recording_ = false;
    refresh();
    if (hotKeys_)
        hotKeys_->apply();
}

void ShortcutField::handle(quint16 code, quint64 flags, const std::optional<QString>& chars)
{
    // With such a modifier held, Delete and Escape are not commands and go on to KeyCombo::from.
    const bool unmodified = !(flags & ModifierFlag::combination);
    if (unmodified && (code == VirtualKey::deleteKey || code == VirtualKey::forwardDelete)) {
        stop();
        if (onChange)
            onChange(std::nullopt);
        return;
    }
    if (unmodified && code == VirtualKey::escape) {
        stop();
        return;
    }
    if (const std::optional<KeyCombo> combination = KeyCombo::from(code, flags, chars)) {
        stop();
        if (onChange)
            onChange(combination);
        return;
    }
    QApplication::beep();
}

bool ShortcutField::eventFilter(QObject*, QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        // Accepted, so no shortcut of the application takes the key: it comes
        // back as a key press.
        event->accept();
        return true;
    }
    // Mouse events pass through, so a second click on the field still reaches toggle and ends the
    // recording.
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    event->accept();
    // A modifier on its own is the start of a combination, not a key.
    if (KeyInput::isModifier(*key))
        return true;
    if (const std::optional<KeyPress> press = keys_.read(*key))
        handle(press->code, press->flags, press->chars);
    else
        QApplication::beep();
    return true;
}
