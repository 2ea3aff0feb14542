#include "platform/GlobalKeys.h"

#include "platform/x11/X11GlobalKeys.h"
#include "platform/x11/X11Keymap.h"

#include <QPointer>

GlobalKeys* GlobalKeys::system()
{
    static QPointer<GlobalKeys> keys;
    if (!keys) {
        if (X11Keymap* keymap = X11Keymap::shared())
            keys = new X11GlobalKeys(*keymap);
    }
    return keys;
}
