// The colour scheme the desktop asks applications to follow: the freedesktop
// appearance setting ("color-scheme") of the settings portal, read over D-Bus
// without waiting for the answer, and followed when the user changes it.
#pragma once

#include <QDBusVariant>
#include <QObject>

class ColorScheme final : public QObject {
    Q_OBJECT
public:
    enum class Preference { none, dark, light };

    explicit ColorScheme(QObject* parent = nullptr);
    Preference preference() const { return preference_; }
    // The setting's value: 1 prefers dark, 2 light, anything else says nothing.
    static Preference fromSetting(uint value);

signals:
    void changed(ColorScheme::Preference preference);

private slots:
    void settingChanged(const QString& group, const QString& key, const QDBusVariant& value);

private:
    void apply(Preference preference);

    Preference preference_ = Preference::none;
};
