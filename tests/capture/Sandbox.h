// A history folder and a settings file of the test's own, so that no test reads
// or changes the user's history or preferences.
#pragma once

#include "support/TempFolder.h"

#include "store/Prefs.h"
#include "store/Store.h"

#include <QSettings>

class Sandbox {
public:
    Sandbox() { Prefs::setD(&settings); }
    ~Sandbox() { Prefs::setD(nullptr); }
    Sandbox(const Sandbox&) = delete;
    Sandbox& operator=(const Sandbox&) = delete;

    // The texts of the clips, newest first.
    QStringList texts() const
    {
        QStringList texts;
        for (const Clip& clip : store.clips())
            texts.append(clip.text.toString());
        return texts;
    }

    TempFolder folder;
    QSettings settings{folder.file(QStringLiteral("prefs.ini")), QSettings::IniFormat};
    Store store{folder.file(QStringLiteral("history"))};
};
