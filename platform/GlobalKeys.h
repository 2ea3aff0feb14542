// Global key combinations: each registration fires whenever its combination is
// pressed, whichever window has the keyboard, and reports the id it was given.
#pragma once

#include <QMap>
#include <QObject>

#include <optional>

struct SessionFacts;

class GlobalKeys : public QObject {
    Q_OBJECT
public:
    using Ref = quint64;

    // The service of this session, made on first use and living as long as the
    // application; nullptr where global keys cannot be registered. X11 grabs
    // unless chooseFor() picked another first.
    static GlobalKeys* system();
    // Picks the service for the session: X11 grabs in an X11 session; in a Wayland
    // one, KDE's shortcut service (kglobalaccel) or the GlobalShortcuts portal where
    // they are offered, and none elsewhere (the user binds the keys in the desktop,
    // where an X11 grab would fire only while an Xwayland window has the keyboard).
    // names: what the desktop shows for each action id.
    static void chooseFor(const SessionFacts& facts, const QMap<quint32, QString>& names);

    // Registers a combination given as the key model's key code and modifier
    // mask. None when the system refuses it, most often because another
    // application holds the combination.
    virtual std::optional<Ref> add(quint32 code, quint32 mods, quint32 id) = 0;
    // Ends a registration; one already lost or removed is ignored.
    virtual void remove(Ref ref) = 0;

signals:
    // A registered combination was pressed; emitted during event dispatch.
    void pressed(quint32 id);
    // A registration could not be renewed after the keyboard mapping changed and no longer fires.
    void lost(quint32 id);

protected:
    using QObject::QObject;
};
