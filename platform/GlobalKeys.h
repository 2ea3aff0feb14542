// Global key combinations: each registration fires whenever its combination is
// pressed, whichever window has the keyboard, and reports the id it was given.
#pragma once

#include <QMap>
#include <QObject>

#include <optional>

class DesktopCapabilities;

class GlobalKeys : public QObject {
    Q_OBJECT
public:
    using Ref = quint64;

    // Grabs on the X server Qt is connected to, owned by parent; nullptr when
    // the application does not run on X11.
    static GlobalKeys* x11Grabs(QObject* parent);
    // Makes the service the session's capabilities chose for hot keys, owned by
    // parent: X11 grabs, KDE's shortcut service (kglobalaccel), the GlobalShortcuts
    // portal, or none (nullptr: the user binds the keys in the desktop). names:
    // what the desktop shows for each action id.
    static GlobalKeys* chooseFor(const DesktopCapabilities& capabilities, const QMap<quint32, QString>& names, QObject* parent);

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
