// Puts a recorded clip back on the clipboard in a paste mode and, for a direct
// paste, moves it to the top of the history and types the paste keystroke into
// the application the user came from.
#pragma once

#include "paste/PasteMode.h"
#include "platform/Workspace.h"
#include "store/Clip.h"

#include <QObject>

#include <functional>

class Keyboard;
class Pasteboard;
class Store;
class Watcher;
class Workspace;

class Paster final : public QObject {
    Q_OBJECT
public:
    // primary, when given, is the selection that terminals paste with the paste
    // keystroke; a direct paste puts the clip there too.
    Paster(Store& store, Watcher& watcher, Keyboard& keyboard, Workspace& workspace,
        Pasteboard* primary = nullptr, QObject* parent = nullptr);

    // Writes the clip to `to`, or to the watcher's clipboard. False, with a beep and
    // the clipboard untouched, when an image clip's file cannot be read.
    bool write(const Clip& clip, const PasteMode& mode, Pasteboard* to = nullptr);
    // Direct paste, as the panel asks for it; cameFrom: the window the panel gave the keyboard back to.
    void paste(const Clip& clip, const PasteMode& mode, std::optional<WindowHandle> cameFrom = std::nullopt);

    // Whether keystrokes can be typed; with prompt, tells the user what is missing
    // (once per run).
    bool trusted(bool prompt);
    // Types the paste keystroke.
    void postCommandV();
    // Runs the action 0.05 s after another application is in front, looking every
    // 0.05 s and giving up after 13 looks (0.6 s), with notTyped. Given the window
    // the user came from, waits for that one, up to 3 s: a desktop may hand the
    // keyboard back later than 0.6 s (KWin on a loaded machine), and another
    // application briefly in front meanwhile is no place to type into. After
    // 0.6 s, another application in front will do.
    void whenOtherAppFront(std::function<void()> action, std::optional<WindowHandle> cameFrom = std::nullopt, int tries = 0);

    // Shows the user why pasting directly cannot work here.
    std::function<void()> onPrompt;

    // A path as one word of a command line that bash, zsh and fish all read alike;
    // none for a file named by its URL (its name is not text) and for a path with
    // a control character, which a terminal would act on before a shell reads it.
    static std::optional<QString> shellQuoted(const QString& path);

    Store& store() { return store_; }
    Keyboard& keyboard() { return keyboard_; }
    Workspace& workspace() { return workspace_; }

signals:
    // A direct paste found no window the keystroke reaches in front within its
    // looks, so nothing was typed; the clip stays on the clipboard.
    void notTyped();

private:
    // Clears the target and writes the clip; false, leaving the target alone,
    // when an image clip's file cannot be read.
    bool put(Pasteboard& target, const Clip& clip, const PasteMode& mode);
    // Puts the clip on the primary selection too, file paths as text.
    void putPrimary(const Clip& clip, const PasteMode& mode);

    Store& store_;
    Watcher& watcher_;
    Keyboard& keyboard_;
    Workspace& workspace_;
    Pasteboard* primary_;
    // Set once a paste found that keystrokes cannot be typed; the user is told only before that.
    bool asked_ = false;
    // Set once the user was told what is missing.
    bool told_ = false;
};
