// A throw-away settings file holding the key bindings during a test.
#pragma once

#include "keys/Shortcuts.h"
#include "support/TempFolder.h"

#include <QSettings>

class BindingsFile {
public:
    BindingsFile() { Shortcuts::setDefaults(&settings); }
    ~BindingsFile() { Shortcuts::setDefaults(nullptr); }
    BindingsFile(const BindingsFile&) = delete;
    BindingsFile& operator=(const BindingsFile&) = delete;

    QString path() const { return folder.file(QStringLiteral("keys.conf")); }

    TempFolder folder;
    QSettings settings{path(), QSettings::IniFormat};
};
