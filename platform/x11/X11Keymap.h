// The keyboard mapping of the X server the application is connected to: what
// each key types, and which modifier bits Alt, Super and the lock keys set.
// Reloaded, and announced, whenever the server reports a new mapping.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

struct xcb_connection_t;
struct _XCBKeySymbols;

class X11Keymap final : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    // The mapping of Qt's own X connection, for one owner (the key reader, the
    // global keys); none when the application does not run on X11.
    static std::unique_ptr<X11Keymap> ofToolkit();
    ~X11Keymap() override;

    // X modifier bits; a lock the mapping lacks has no bit.
    struct Masks {
        quint16 alt = 0;
        quint16 super = 0;
        quint16 numLock = 0;
        quint16 scrollLock = 0;
    };
    Masks masks() const { return masks_; }

    // What the key types with no modifiers on the first layout, or none.
    std::optional<QString> text(quint32 keycode);

    xcb_connection_t* connection() const { return connection_; }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

signals:
    // The server's mapping changed and has been read again.
    void changed();

private:
    explicit X11Keymap(xcb_connection_t* connection);
    void reload();
    void readMasks();

    xcb_connection_t* connection_;
    _XCBKeySymbols* symbols_ = nullptr;
    quint8 xkbFirstEvent_ = 0;
    bool reloadPending_ = false;
    Masks masks_;
};
