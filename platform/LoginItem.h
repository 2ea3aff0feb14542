// Starting the program when the user logs in: an XDG autostart entry,
// $XDG_CONFIG_HOME/autostart/com.hanepo.clip.desktop (~/.config by default).
#pragma once

#include <QString>

class LoginItem final {
public:
    LoginItem() = delete;

    // Where the entry lives.
    static QString path();
    // True when the entry exists and the desktop is not told to skip it (Hidden=true).
    static bool enabled();
    // Writes the entry so that it starts the executable at this absolute path;
    // false when it could not be written.
    static bool enable(const QString& executable);
    // Removes the entry; false when it is still there afterwards.
    static bool disable();

    // Writes a desktop entry at `target` that starts the executable at this absolute
    // path, its name and icon followed by the `extra` lines; false when it could not be written.
    static bool writeEntry(const QString& target, const QString& executable, const QString& extra);

    // The program as an Exec value: quoted as a single argument and escaped, so
    // that spaces, quotes, dollars, backslashes and percent signs in the path
    // reach the launcher unchanged.
    static QString execValue(const QString& executable);
};
