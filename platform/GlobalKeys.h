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

    // The service of this session, made on first use and living as long as the
    // application; nullptr where global keys cannot be registered. X11 grabs
    // unless chooseFor() picked another first.
    static GlobalKeys* system();
    // Makes the service the session's capabilities chose for hot keys: X11 grabs,
    // KDE's shortcut service (kglobalaccel), the GlobalShortcuts portal, or none
    // (the user binds the keys in the desktop). names: what the desktop shows for
    // each action id.
    static void chooseFor(const DesktopCapabilities& capabilities, const QMap<quint32, QString>& names);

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
