// The desktop around the program: which application is in front, which are
// installed, and handing keyboard focus back to a window.
#pragma once

#include "platform/Notice.h"

#include <QIcon>
#include <QList>
#include <QString>

#include <optional>

// An application as the history names it: its desktop-entry id (or, without
// one, its WM_CLASS class) and its display name.
struct AppIdentity {
    QString id;
    QString name;

    bool operator==(const AppIdentity&) const = default;
};

// An opaque top-level window handle (an X11 window id here); 0 is none.
using WindowHandle = quint64;

class Workspace {
public:
    virtual ~Workspace() = default;

    // The application of the active window, or none.
    virtual std::optional<AppIdentity> frontmost() = 0;
    // True when the active window belongs to this process.
    virtual bool frontIsSelf() = 0;
    virtual WindowHandle activeWindow() = 0;
    // Asks the window manager to activate the window and give it the keyboard.
    virtual void activate(WindowHandle window) = 0;

    // Installed applications, by desktop-entry id.
    virtual bool isInstalled(const QString& id) = 0;
    virtual std::optional<QString> displayName(const QString& id) = 0;
    virtual QIcon icon(const QString& id) = 0;
    // Every installed application with its display name, in any order; entries
    // the desktop keeps out of its menus (NoDisplay) may be left out.
    virtual QList<AppIdentity> installedApps() = 0;

    // Told, from the event loop, when another window may have become the active
    // one; not every workspace reports.
    Notice frontChanged;
};
