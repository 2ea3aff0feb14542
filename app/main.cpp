// Hanepo Clip: a clipboard history for the X11 desktop.
#include "capture/Restorer.h"
#include "capture/Watcher.h"
#include "platform/x11/X11Pasteboard.h"
#include "platform/x11/X11Workspace.h"
#include "store/Store.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("hanepo-clip"));
    QApplication::setApplicationDisplayName(QStringLiteral("はねぽクリップ"));
    // A tray application: closing a window never ends it.
    QApplication::setQuitOnLastWindowClosed(false);

    Store store;
    X11Pasteboard pasteboard;
    X11Workspace workspace;
    Watcher watcher(store, pasteboard, workspace);
    Restorer restorer(store, watcher);
    watcher.start();
    return app.exec();
}
