// What the settings tests share: throw-away preferences (the key bindings live
// there too), a throw-away config home for the login item, and a desktop whose
// installed applications the test decides.
#pragma once

#include "platform/MemoryWorkspace.h"
#include "store/Prefs.h"
#include "support/TempFolder.h"

#include <QSettings>

class PrefsFile {
public:
    PrefsFile() { Prefs::setD(&settings); }
    ~PrefsFile() { Prefs::setD(nullptr); }
    PrefsFile(const PrefsFile&) = delete;
    PrefsFile& operator=(const PrefsFile&) = delete;

    TempFolder folder;
    QSettings settings{folder.file(QStringLiteral("prefs.conf")), QSettings::IniFormat};
};

// Points XDG_CONFIG_HOME at a temporary folder while it lives.
class ConfigHome {
public:
    ConfigHome() : saved(qgetenv("XDG_CONFIG_HOME")), wasSet(qEnvironmentVariableIsSet("XDG_CONFIG_HOME"))
    {
        qputenv("XDG_CONFIG_HOME", folder.path().toUtf8());
    }
    ~ConfigHome()
    {
        if (wasSet)
            qputenv("XDG_CONFIG_HOME", saved);
        else
            qunsetenv("XDG_CONFIG_HOME");
    }
    ConfigHome(const ConfigHome&) = delete;
    ConfigHome& operator=(const ConfigHome&) = delete;

    QString entry() const { return folder.file(QStringLiteral("autostart/com.hanepo.clip.desktop")); }

    TempFolder folder;

private:
    QByteArray saved;
    bool wasSet;
};
