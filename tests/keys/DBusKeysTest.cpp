// Global keys through the desktop's services on the session bus, each stood in
// for on a bus of the test's own: what the program asks KDE's kglobalaccel and
// the GlobalShortcuts portal, and how their answers and signals reach it.
#include "platform/KGlobalAccelKeys.h"
#include "platform/PortalGlobalKeys.h"
#include "support/PortalResponse.h"
#include "support/PrivateBus.h"
#include "support/TempFolder.h"

#include <QDBusArgument>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QThread>

using namespace Qt::StringLiterals;

namespace {

// Key codes and modifier bits in the form add() takes. The tests expect codeV with ctrlAlt to
// reach KDE as ctrlAltV and the portal as "CTRL+ALT+v".
constexpr quint32 codeV = 9;
constexpr quint32 codeC = 8;
constexpr quint32 ctrlAlt = 0x100 | 0x800;
const int ctrlAltV = (Qt::CTRL | Qt::ALT | Qt::Key_V).toCombined();

// kglobalaccel as KDE has it: it gives an action the keys asked for unless
// another program holds them, and answers with the keys it gave.
class FakeKGlobalAccel : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.KGlobalAccel")
public:
    // What the program asked for, in order of arrival. The slots fill these lists on the service's
    // thread, so a test looks at them after a call that waited for its answer, or polls with
    // waitUntil.
    QList<QStringList> registered;
    QList<std::tuple<QStringList, QList<int>, uint>> set;
    QStringList unregistered;
    QList<int> taken;

public slots:
    void doRegister(const QStringList& actionId) { registered.append(actionId); }
    // One taken key refuses the whole list, and the empty answer is the refusal. The request is
    // recorded before that check, so `set` holds refused attempts too and is empty only if nobody
    // called this.
    QList<int> setShortcut(const QStringList& actionId, const QList<int>& keys, uint flags)
    {
        set.append({actionId, keys, flags});
        for (const int key : keys) {
            if (taken.contains(key))
                return {};
        }
        return keys;
    }
    bool unregister(const QString& component, const QString& action)
    {
        unregistered.append(component + u'/' + action);
        return true;
    }
    // Free, or held by the asking component itself; `taken` are held by others.
    bool isGlobalShortcutAvailable(int key, const QString&) { return !taken.contains(key); }
    // D-Bus object paths allow no dots, so "com.hanepo.clip" becomes "/component/com_hanepo_clip",
    // the path from which press() sends its signal.
    QDBusObjectPath getComponent(const QString& component)
    {
        return QDBusObjectPath(u"/component/"_s + QString(component).replace(u'.', u'_'));
    }
};

// The members are built before the constructor's body runs, so `keys` exists before the service
// has its name on the bus. The bus comes first among them because `keys` is built from its
// connection.
class KGlobalAccelTest : public testing::Test {
protected:
    KGlobalAccelTest()
    {
        qDBusRegisterMetaType<QList<int>>();
        // The program waits for the service's answers: it answers from a thread of its own.
        fake.moveToThread(&serviceThread);
        serviceThread.start();
        QDBusConnection service = bus.service();
        EXPECT_TRUE(service.registerService(u"org.kde.kglobalaccel"_s));
        EXPECT_TRUE(service.registerObject(u"/kglobalaccel"_s, &fake, QDBusConnection::ExportAllSlots));
    }
    ~KGlobalAccelTest() override
    {
        // The thread has to be finished before the members go: a running QThread must not be
        // destroyed, and `fake` must not disappear while one of its slots could still run.
        serviceThread.quit();
        serviceThread.wait();
    }

    // Sends the signal as the service would and returns at once. Delivery needs the event loop, so
    // a test has to wait for the effect.
    void press(const QString& action)
    {
        QDBusMessage signal = QDBusMessage::createSignal(u"/component/com_hanepo_clip"_s,
            u"org.kde.kglobalaccel.Component"_s, u"globalShortcutPressed"_s);
        signal << KGlobalAccelKeys::component << action << qlonglong(1);
        bus.service().send(signal);
    }

    PrivateBus bus;
    FakeKGlobalAccel fake;
    QThread serviceThread;
    // The numbers are the ids given to add() and carried by pressed(); on the bus, id 1 becomes
    // "action-1" with its text as the name to show.
    KGlobalAccelKeys keys{bus.program(), {{1, u"開く"_s}, {2, u"順番に貼る"_s}}};
};

TEST_F(KGlobalAccelTest, anActionIsRegisteredWithItsNamesAndKeysAndItsPressesArrive)
{
    const std::optional<GlobalKeys::Ref> ref = keys.add(codeV, ctrlAlt, 1);
    ASSERT_TRUE(ref);
    const QStringList actionId{u"com.hanepo.clip"_s, u"action-1"_s, u"はねぽクリップ"_s, u"開く"_s};
    EXPECT_EQ(fake.registered, QList<QStringList>{actionId});
    ASSERT_EQ(fake.set.size(), 1);
    EXPECT_EQ(std::get<0>(fake.set.first()), actionId);
    EXPECT_EQ(std::get<1>(fake.set.first()), QList<int>{ctrlAltV});
    // The keys are the ones given now, not any the service kept from before.
    EXPECT_EQ(std::get<2>(fake.set.first()), 2u | 4u);

    QSignalSpy pressed(&keys, &GlobalKeys::pressed);
    press(u"action-1"_s);
    ASSERT_TRUE(waitUntil([&] { return pressed.size() == 1; }));
    EXPECT_EQ(pressed.first().first().toUInt(), 1u);

    // The press below is sent only after the service has seen the removal. Nothing can signal that
    // a press was ignored, so the last check has to sit out its full 300 ms.
    keys.remove(*ref);
    EXPECT_TRUE(waitUntil([&] { return fake.unregistered == QStringList{u"com.hanepo.clip/action-1"_s}; }));
    press(u"action-1"_s);
    QCoreApplication::processEvents();
    EXPECT_FALSE(waitUntil([&] { return pressed.size() > 1; }, 300)) << "a removed action no longer fires";
}

TEST_F(KGlobalAccelTest, keysAnotherProgramHoldsAreRefusedAndTheOtherActionStillWorks)
{
    fake.taken = {ctrlAltV};
    // A refused key is reported as nullopt straight from add(), and must not keep the second
    // action from getting its own free key.
    EXPECT_EQ(keys.add(codeV, ctrlAlt, 1), std::nullopt);
    EXPECT_TRUE(keys.add(codeC, ctrlAlt, 2));
}

// "--status" in a Plasma session asks the service, without registering anything,
// whether another component holds the keys the user chose.
TEST_F(KGlobalAccelTest, theStatusReportSaysWhenAnotherComponentHoldsTheKey)
{
    // Runs the real program in a made-up Plasma session whose session bus is the test's, and
    // returns the report's "hot-keys=" line. The fresh settings folder means the built-in keys are
    // asked about, so Ctrl+Alt+V must be among them for the second result.
    const auto status = [&] {
        TempFolder folder;
        QProcess run;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"WAYLAND_DISPLAY", "DISPLAY", "XDG_CONFIG_HOME"})
            environment.remove(QString::fromLatin1(name));
        environment.insert(u"XDG_CONFIG_HOME"_s, folder.path());
        environment.insert(u"XDG_SESSION_TYPE"_s, u"wayland"_s);
        environment.insert(u"XDG_CURRENT_DESKTOP"_s, u"KDE"_s);
        environment.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, bus.address());
        run.setProcessEnvironment(environment);
        run.start(QStringLiteral(HANEPO_CLIP), {u"--status"_s, folder.file(u"status"_s)});
        EXPECT_TRUE(run.waitForFinished(30000));
        QFile file(folder.file(u"status"_s));
        // A missing report or line ends as an empty result, so the comparison fails with a
        // readable message instead of reading past the end.
        const QByteArrayList lines = file.open(QIODevice::ReadOnly) ? file.readAll().split('\n') : QByteArrayList();
        const auto keys = std::find_if(lines.cbegin(), lines.cend(), [](const QByteArray& line) { return line.startsWith("hot-keys="); });
        return keys == lines.cend() ? QByteArray() : *keys;
    };
    EXPECT_EQ(status(), "hot-keys=working");
    fake.taken = {ctrlAltV};
    EXPECT_EQ(status(), "hot-keys=taken");
    EXPECT_TRUE(fake.set.isEmpty()) << "nothing is registered to find out";
}

}  // namespace

// One shortcut as the portal receives it, a(sa{sv}); outside any anonymous
// namespace, so that the stand-in's slot can name its type to the bus.
struct Shortcut {
    QString id;
    QVariantMap properties;
};

// The order of the fields is the wire format: a string, then a map, inside one structure. The
// reading operator below must keep the same order, and registering the type with D-Bus needs both
// operators.
inline QDBusArgument& operator<<(QDBusArgument& argument, const Shortcut& shortcut)
{
    argument.beginStructure();
    argument << shortcut.id << shortcut.properties;
    argument.endStructure();
    return argument;
}

inline const QDBusArgument& operator>>(const QDBusArgument& argument, Shortcut& shortcut)
{
    argument.beginStructure();
    argument >> shortcut.id >> shortcut.properties;
    argument.endStructure();
    return argument;
}

Q_DECLARE_METATYPE(Shortcut)

namespace {

// The GlobalShortcuts portal: each call answers with a request object whose
// Response signal carries the result; binding answers as the user would.
class FakePortal : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.GlobalShortcuts")
public:
    explicit FakePortal(QDBusConnection bus) : bus_(std::move(bus)) {}

    int sessions = 0;
    // One inner list for each BindShortcuts call, refused ones included, so its size tells how
    // often the user was asked.
    QList<QList<Shortcut>> bound;
    uint userSays = 0;  // 0 yes, 1 no
    // The path of the newest session; an older one is forgotten when the program creates another.
    QString session;

    // Works only after CreateSession has run, since until then there is no session path to put in
    // the signal.
    void activate(const QString& id)
    {
        QDBusMessage signal = QDBusMessage::createSignal(u"/org/freedesktop/portal/desktop"_s,
            u"org.freedesktop.portal.GlobalShortcuts"_s, u"Activated"_s);
        signal << QVariant::fromValue(QDBusObjectPath(session)) << id << qulonglong(1) << QVariantMap();
        bus_.send(signal);
    }

public slots:
    // The path ends in the caller's own token: "abc" gives ".../session/caller/abc". This step
    // succeeds whatever userSays holds, so a refusal is met only at the binding.
    QDBusObjectPath CreateSession(const QVariantMap& options)
    {
        session = u"/org/freedesktop/portal/desktop/session/caller/"_s + options.value(u"session_handle_token"_s).toString();
        ++sessions;
        return respond(options, 0, {{u"session_handle"_s, session}});
    }
    QDBusObjectPath BindShortcuts(const QDBusObjectPath& sessionHandle, const QList<Shortcut>& shortcuts,
        const QString&, const QVariantMap& options)
    {
        // After a refusal the program has to bind on its new session; using the old one fails
        // here.
        EXPECT_EQ(sessionHandle.path(), session);
        bound.append(shortcuts);
        return respond(options, userSays, {});
    }

private:
    // message() is valid only while a slot is handling a D-Bus call, so this must be called from
    // the slots and not from a test directly.
    QDBusObjectPath respond(const QVariantMap& options, uint response, const QVariantMap& results)
    {
        return respondToRequest(bus_, message(), options, response, results);
    }

    QDBusConnection bus_;
};

class PortalTest : public testing::Test {
protected:
    PortalTest()
    {
        // The types are registered before a call can arrive, so that the a(sa{sv}) argument can be
        // turned into the list BindShortcuts takes.
        qDBusRegisterMetaType<Shortcut>();
        qDBusRegisterMetaType<QList<Shortcut>>();
        QDBusConnection service = bus.service();
        EXPECT_TRUE(service.registerService(u"org.freedesktop.portal.Desktop"_s));
        EXPECT_TRUE(service.registerObject(u"/org/freedesktop/portal/desktop"_s, &portal, QDBusConnection::ExportAllSlots));
    }

    PrivateBus bus;
    FakePortal portal{bus.service()};
    PortalGlobalKeys keys{bus.program(), {{1, u"開く"_s}, {2, u"順番に貼る"_s}}};
};

TEST_F(PortalTest, bothActionsAreAskedForInOneRequestAndTheirActivationsArrive)
{
    QSignalSpy granted(&keys, &PortalGlobalKeys::grantChanged);
    ASSERT_TRUE(keys.add(codeV, ctrlAlt, 1));
    // Both keys are added before the event loop runs again, and the checks below expect them to
    // share one session and one binding.
    ASSERT_TRUE(keys.add(codeC, ctrlAlt, 2));
    ASSERT_TRUE(waitUntil([&] { return keys.granted(); }));
    EXPECT_EQ(portal.sessions, 1);
    ASSERT_EQ(portal.bound.size(), 1);
    // Sorted by id, so the order of the shortcuts within the request does not matter.
    QMap<QString, QVariantMap> asked;
    for (const Shortcut& shortcut : portal.bound.first())
        asked.insert(shortcut.id, shortcut.properties);
    EXPECT_EQ(asked.value(u"action-1"_s).value(u"preferred_trigger"_s), u"CTRL+ALT+v"_s);
    EXPECT_EQ(asked.value(u"action-1"_s).value(u"description"_s), u"開く"_s);
    EXPECT_EQ(asked.value(u"action-2"_s).value(u"preferred_trigger"_s), u"CTRL+ALT+c"_s);

    QSignalSpy pressed(&keys, &GlobalKeys::pressed);
    portal.activate(u"action-2"_s);
    ASSERT_TRUE(waitUntil([&] { return pressed.size() == 1; }));
    EXPECT_EQ(pressed.first().first().toUInt(), 2u);
}

TEST_F(PortalTest, aRefusalIsToldAndAskingAgainAsksTheDesktopAgain)
{
    portal.userSays = 1;
    // add() succeeds although the user is about to say no: with the portal it only notes the wish,
    // and the answer shows later in granted().
    ASSERT_TRUE(keys.add(codeV, ctrlAlt, 1));
    ASSERT_TRUE(waitUntil([&] { return portal.bound.size() == 1; }));
    QCoreApplication::processEvents();
    EXPECT_FALSE(keys.granted());

    portal.userSays = 0;
    // Asks again for the key added above, without a second add().
    keys.ask();
    ASSERT_TRUE(waitUntil([&] { return keys.granted(); }));
    EXPECT_EQ(portal.sessions, 2) << "a new session for the new request";
}

}  // namespace

#include "DBusKeysTest.moc"
