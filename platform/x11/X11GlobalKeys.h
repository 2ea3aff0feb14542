// Global key combinations on X11: a passive grab of the key on every root
// window, once for each state of Caps Lock, Num Lock and Scroll Lock, made with
// checked requests so that a combination another client holds is refused.
#pragma once

#include "platform/GlobalKeys.h"

#include <QAbstractNativeEventFilter>
#include <QHash>
#include <QList>

#include <memory>

class X11Keymap;

class X11GlobalKeys final : public GlobalKeys, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    // Grabs on the display of the keymap, which it keeps and follows.
    X11GlobalKeys(std::unique_ptr<X11Keymap> keymap, QObject* parent);
    ~X11GlobalKeys() override;

    std::optional<Ref> add(quint32 code, quint32 mods, quint32 id) override;
    void remove(Ref ref) override;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    struct Grab {
        quint32 id = 0;
        quint32 mods = 0;        // the key model's mask, to translate again after a mapping change
        quint8 keycode = 0;
        quint16 modifiers = 0;   // the X modifier bits of the combination
        QList<quint16> locks;    // the lock bits it is grabbed with, once each (no lock among them)
    };

    // Grabs every variant; on a refusal releases those it got and answers false.
    bool grab(Grab& grab);
    void ungrab(const Grab& grab);
    // Grabs again with the modifier bits of a new mapping.
    void renew();
    quint16 combinationMask() const;

    std::unique_ptr<X11Keymap> keymap_;
    QHash<Ref, Grab> grabs_;
    Ref nextRef_ = 1;
    // When each key was last released, to tell a held key's repeats from presses.
    QHash<quint8, quint32> releasedAt_;
};
