// A throw-away place for the self-check and the screenshot mode: its own settings
// suite, a fresh history folder, a private pasteboard and a store on that folder.
// The user's settings, history and clipboard are never opened.
#pragma once

#include "platform/MemoryPasteboard.h"
#include "store/Store.h"

#include <QSettings>
#include <QString>

#include <memory>

class Sandbox final {
public:
    static inline const QString suite = QStringLiteral("com.hanepo.clip.selftest");

    // Empties the settings suite and makes it the preferences' and the key
    // bindings' settings object; creates the folder, the pasteboard and the store.
    Sandbox();
    // Deletes the folder, releases the pasteboard and points the preferences and
    // key bindings back at the application's domain. The suite stays behind: the
    // next sandbox empties it first.
    ~Sandbox();
    Sandbox(const Sandbox&) = delete;
    Sandbox& operator=(const Sandbox&) = delete;

    Store& store() { return *store_; }
    const Store& store() const { return *store_; }
    MemoryPasteboard& pb() { return *pb_; }
    const QString& folder() const { return folder_; }
    // A path inside the folder.
    QString path(const QString& name) const { return folder_ + QLatin1Char('/') + name; }

private:
    QSettings settings_;
    QString folder_;
    std::shared_ptr<MemoryPasteboard> pb_;
    std::unique_ptr<Store> store_;
};
