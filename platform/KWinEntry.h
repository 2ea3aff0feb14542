// The desktop entry that makes KWin hand this program its privileged protocols
// (fake input for the paste keystroke, the window list): KWin grants them to a
// program whose executable an application entry names by its absolute path and
// lists them for. The installed entry does so for the installed program; this
// one is written on the user's request for a program run from elsewhere (a build
// tree), as $XDG_DATA_HOME/applications/com.hanepo.clip.kwin.desktop (~/.local/share
// by default), hidden from menus so that it never doubles the installed one.
// KWin reads the entries as a program connects: the program must start again.
#pragma once

#include <QString>

class KWinEntry final {
public:
    KWinEntry() = delete;

    // The value of X-KDE-Wayland-Interfaces: the protocols the program asks for.
    static const QString interfaces;

    // Where the entry lives.
    static QString path();
    // Writes the entry for the executable at this absolute path; false when it could not be written.
    static bool write(const QString& executable);
};
