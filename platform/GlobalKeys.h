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

    // Grabs on the X server Qt is connected to, owned by parent; nullptr when
    // the application does not run on X11.
    static GlobalKeys* x11Grabs(QObject* parent);
    // Makes the service for the session, owned by parent: X11 grabs in an X11 session; in a Wayland
    // one, KDE's shortcut service (kglobalaccel) or the GlobalShortcuts portal where
    // they are offered, and none elsewhere (the user binds the keys in the desktop,
    // where an X11 grab would fire only while an Xwayland window has the keyboard).
    // names: what the desktop shows for each action id.
    static GlobalKeys* chooseFor(const SessionFacts& facts, const QMap<quint32, QString>& names, QObject* parent);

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
