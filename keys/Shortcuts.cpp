/*
 * Keeps the user's bindings as one dictionary in the settings, from action id to JSON, laid over
 * the defaults in the actions table. combo reads it and set writes it back whole. Hot keys already
 * registered do not change until HotKeys::apply runs again.
 */
#include "keys/Shortcuts.h"

#include "store/Prefs.h"

#include <QCoreApplication>
#include <QVariantMap>

namespace {

const QString hotkeysKey = QStringLiteral("hotkeys");

// The stored dictionary; anything but a dictionary of data counts as empty.
QVariantMap stored()
{
    const QVariant value = Shortcuts::defaults().value(hotkeysKey);
    if (value.typeId() != QMetaType::QVariantMap)
        return {};
    QVariantMap entries = value.toMap();
    // One entry of another type discards the whole dictionary, so the actions fall back to their
    // defaults.
    for (const QVariant& entry : std::as_const(entries)) {
        if (entry.typeId() != QMetaType::QByteArray)
            return {};
    }
    return entries;
}

}  // namespace

// Not owned: the settings given to setDefaults must stay alive until they are replaced or set back
// to nullptr.
QSettings* Shortcuts::replacement = nullptr;

const QList<ClipAction>& Shortcuts::actions()
{
    // Built at the first call, so the names stay in the language loaded by then.
    static const QList<ClipAction> table = {
        {1, QCoreApplication::translate("Shortcuts", "開く"), QStringLiteral("rectangle.bottomhalf.inset.filled"),
            {9, cmdOption, QStringLiteral("V")}},
        stackAction(),
    };
    return table;
}

const ClipAction& Shortcuts::stackAction()
{
    static const ClipAction action{
        2, QCoreApplication::translate("Shortcuts", "順番に貼る"), QStringLiteral("list.number"),
        {8, cmdOption, QStringLiteral("C")}};
    return action;
}

QSettings& Shortcuts::defaults()
{
    return replacement ? *replacement : Prefs::d();
}

void Shortcuts::setDefaults(QSettings* settings)
{
    replacement = settings;
}

std::optional<KeyCombo> Shortcuts::combo(quint32 id)
{
    const QVariantMap entries = stored();
    const auto entry = entries.constFind(QString::number(id));
    if (entry != entries.cend()) {
        const QByteArray data = entry->toByteArray();
        // Unbound on purpose, or unreadable: either way not the default.
        return data.isEmpty() ? std::nullopt : KeyCombo::fromJson(data);
    }
    for (const ClipAction& action : actions()) {
        if (action.id == id)
            return action.def;
    }
    return std::nullopt;
}

QList<quint32> Shortcuts::set(quint32 id, const std::optional<KeyCombo>& combination)
{
    QVariantMap entries = stored();
    QList<quint32> displaced;
    QByteArray value;
    if (combination) {
        for (const ClipAction& other : actions()) {
            if (other.id == id)
                continue;
            const std::optional<KeyCombo> current = combo(other.id);
            // The character is not compared, because the key's code and modifiers alone decide
            // what gets registered.
            if (current && current->code == combination->code && current->mods == combination->mods) {
                // Stored as empty rather than removed, because removal would bring back the
                // default, possibly the very combination just taken. From the defaults, binding
                // action 1 to code 8 with cmdOption empties entry "2" and answers {2}.
                entries.insert(QString::number(other.id), QByteArray());
                displaced.append(other.id);
            }
        }
        value = combination->toJson();
    }
    // Without a combination, value is still empty here, which combo reads as unbound.
    entries.insert(QString::number(id), value);
    defaults().setValue(hotkeysKey, entries);
    return displaced;
}

void Shortcuts::resetAll()
{
    defaults().remove(hotkeysKey);
}
