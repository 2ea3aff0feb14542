// The application as a user starts it, on a real X server with a settings
// portal of the test's own: its windows take the light or dark colours the
// desktop's colour-scheme setting asks for, and change while open when it changes.
#include "app/SingleInstance.h"
#include "store/Clock.h"
#include "store/Document.h"
#include "store/PrivateFile.h"
#include "support/PrivateBus.h"
#include "support/Run.h"
#include "support/TempFolder.h"
#include "support/TextClip.h"
#include "support/TrayOwner.h"
#include "support/Wait.h"

#include <QDBusMessage>
#include <QDBusVariant>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>

#include <gtest/gtest.h>

// The settings portal's colour-scheme setting: 1 prefers dark, 2 light.
class FakeSettingsPortal final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")
public:
    FakeSettingsPortal(QDBusConnection bus, uint scheme) : bus_(bus), scheme_(scheme) {}

    void change(uint scheme)
    {
        scheme_ = scheme;
        QDBusMessage changed = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/portal/desktop"),
            QStringLiteral("org.freedesktop.portal.Settings"), QStringLiteral("SettingChanged"));
        changed << QStringLiteral("org.freedesktop.appearance") << QStringLiteral("color-scheme")
                << QVariant::fromValue(QDBusVariant(scheme_));
        bus_.send(changed);
    }

public slots:
    QDBusVariant Read(const QString& group, const QString& key)
    {
        const bool asked = group == QStringLiteral("org.freedesktop.appearance") && key == QStringLiteral("color-scheme");
        return QDBusVariant(QVariant::fromValue(QDBusVariant(asked ? scheme_ : uint(0))));
    }

private:
    QDBusConnection bus_;
    uint scheme_;
};

namespace {

// The mean lightness of the window of that name, 0 (black) to 255; -1 while none is shown.
int lightness(const QString& name)
{
    const QList<QByteArray> ids =
        runToEnd(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), name})
            .trimmed()
            .split('\n');
    if (ids.first().isEmpty())
        return -1;
    const QImage shot = QGuiApplication::primaryScreen()->grabWindow(WId(ids.first().toULongLong())).toImage();
    if (shot.isNull())
        return -1;
    qint64 sum = 0, count = 0;
    for (int y = 0; y < shot.height(); y += 4) {
        for (int x = 0; x < shot.width(); x += 4, ++count)
            sum += qGray(shot.pixel(x, y));
    }
    return int(sum / count);
}

// For a look at the screen: HANEPO_SHOTS names a folder for screenshots.
void shoot(const QString& name)
{
    if (!qEnvironmentVariableIsEmpty("HANEPO_SHOTS"))
        QGuiApplication::primaryScreen()->grabWindow(0).save(qEnvironmentVariable("HANEPO_SHOTS") + QLatin1Char('/') + name);
}

}  // namespace

TEST(ColorScheme, ThePanelFollowsTheDesktopsSchemeWhileOpen)
{
    PrivateBus bus;
    QDBusConnection service = bus.service();
    FakeSettingsPortal portal(service, 1);
    ASSERT_TRUE(service.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), &portal, QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(service.registerService(QStringLiteral("org.freedesktop.portal.Desktop")));
    const TrayOwner tray;

    TempFolder home;
    const QString history = home.file("history");
    QDir().mkpath(history);
    // One of them recorded from selected text, so the pictures show its mark too.
    Clip selected = textClip(QStringLiteral("selected text"), Clock::now());
    selected.primary = true;
    PrivateFile::write(DocumentCodec::encode({selected, textClip(QStringLiteral("a clip"), Clock::now() - 60)}, {}), history + "/clips.json");
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HANEPO_CLIP_DIR", history);
    environment.insert("XDG_CONFIG_HOME", home.file("config"));
    environment.insert("XDG_DATA_HOME", home.file("data"));
    environment.insert("XDG_RUNTIME_DIR", home.path());
    environment.insert("DBUS_SESSION_BUS_ADDRESS", bus.address());
    qputenv("XDG_RUNTIME_DIR", home.path().toLocal8Bit());
    QProcess app;
    app.setProcessEnvironment(environment);
    app.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    app.start(QStringLiteral(HANEPO_CLIP), {});

    const SingleInstance asker(history);
    ASSERT_TRUE(waitUntil([&] { return asker.requestToggle(); }, 30000));
    const QString panel = QStringLiteral("はねぽクリップ");
    EXPECT_TRUE(waitUntil([&] { const int l = lightness(panel); return l >= 0 && l < 90; }, 30000)) << lightness(panel);
    shoot("dark-panel-at-start.png");
    portal.change(2);
    EXPECT_TRUE(waitUntil([&] { return lightness(panel) > 170; }, 30000)) << lightness(panel);
    shoot("light-panel.png");
    portal.change(1);
    EXPECT_TRUE(waitUntil([&] { const int l = lightness(panel); return l >= 0 && l < 90; }, 30000)) << lightness(panel);
    shoot("dark-panel.png");

    app.kill();
    app.waitForFinished(10000);
}

#include "ColorSchemeX11Test.moc"
