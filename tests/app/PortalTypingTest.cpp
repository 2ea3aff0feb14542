// The user's choice of typing through the RemoteDesktop portal, against a
// stand-in portal on a bus of the test's own: a desktop that remembers the
// user's answer gives a token, kept and given back at the next start so that no
// question comes again; one that gives none (GNOME 43) is asked at the first
// paste, never at start; a "no" types nothing and turns the choice off.
#include "app/PortalTyping.h"
#include "platform/PortalKeyboard.h"
#include "platform/RemoteDesktopPortal.h"
#include "selfcheck/SandboxKeyboard.h"
#include "settings/SettingsFixture.h"
#include "support/PortalResponse.h"
#include "support/PrivateBus.h"

#include <QDBusContext>
#include <QSignalSpy>

using namespace Qt::StringLiterals;

namespace {

constexpr int shift = 0xffe1;
constexpr int insert = 0xff63;

// The portal as xdg-desktop-portal runs it: the question comes at Start, unless
// the restore token is one it gave; it gives one where it remembers answers.
class FakeRemoteDesktop : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.RemoteDesktop")
public:
    explicit FakeRemoteDesktop(QDBusConnection bus) : bus_(std::move(bus)) {}

    bool remembers = true;
    uint userSays = 0;  // 0 yes, 1 no
    bool userAnswers = true;  // false: the question stays open
    int sessions = 0;
    int questions = 0;
    QVariantMap selected;
    // Each key as (keysym, pressed).
    QList<std::pair<int, bool>> keys;

public slots:
    QDBusObjectPath CreateSession(const QVariantMap& options)
    {
        ++sessions;
        return respondToRequest(bus_, message(), options, 0,
            {{u"session_handle"_s, u"/org/freedesktop/portal/desktop/session/caller/s%1"_s.arg(sessions)}});
    }
    QDBusObjectPath SelectDevices(const QDBusObjectPath&, const QVariantMap& options)
    {
        selected = options;
        return respondToRequest(bus_, message(), options, 0, {});
    }
    QDBusObjectPath Start(const QDBusObjectPath&, const QString&, const QVariantMap& options)
    {
        const bool known = selected.value(u"restore_token"_s) == u"remembered"_s;
        if (!known)
            ++questions;
        if (!known && !userAnswers)
            return QDBusObjectPath(u"/org/freedesktop/portal/desktop/request/open"_s);
        const uint answer = known ? 0 : userSays;
        QVariantMap results{{u"devices"_s, 1u}};
        if (remembers && selected.value(u"persist_mode"_s).toUInt() == 2)
            results.insert(u"restore_token"_s, u"remembered"_s);
        return respondToRequest(bus_, message(), options, answer, answer == 0 ? results : QVariantMap());
    }
    void NotifyKeyboardKeysym(const QDBusObjectPath&, const QVariantMap&, int keysym, uint state)
    {
        keys.append({keysym, state == 1});
    }

private:
    QDBusConnection bus_;
};

// The program's parts for typing, as one start makes them.
struct Start {
    explicit Start(QDBusConnection bus) : portal(std::move(bus)) {}
    RemoteDesktopPortal portal;
    // The X11 keyboard beside the portal reaches nothing here.
    PortalKeyboard keyboard {std::make_unique<SandboxKeyboard>(), portal};
    PortalTyping typing {portal, keyboard};
};

const QList<std::pair<int, bool>> settleTap {{shift, true}, {shift, false}};
const QList<std::pair<int, bool>> shiftInsert {{shift, true}, {insert, true}, {insert, false}, {shift, false}};

class PortalTypingTest : public testing::Test {
protected:
    PortalTypingTest()
    {
        QDBusConnection service = bus.service();
        EXPECT_TRUE(service.registerService(u"org.freedesktop.portal.Desktop"_s));
        EXPECT_TRUE(service.registerObject(u"/org/freedesktop/portal/desktop"_s, &portal, QDBusConnection::ExportAllSlots));
    }

    PrefsFile prefs;
    PrivateBus bus;
    FakeRemoteDesktop portal {bus.service()};
};

TEST_F(PortalTypingTest, aRememberedAnswerOpensTheNextStartsSessionWithoutAQuestion)
{
    {
        Start first(bus.program());
        first.typing.resume();
        EXPECT_FALSE(waitUntil([&] { return portal.sessions > 0; }, 300));
        first.typing.choose(true);
        ASSERT_TRUE(waitUntil([&] { return first.typing.granted(); }));
        EXPECT_EQ(portal.questions, 1);
        EXPECT_EQ(portal.selected.value(u"types"_s).toUInt(), 1u);
        EXPECT_EQ(Prefs::remoteDesktopToken(), u"remembered"_s);
        first.keyboard.postPaste();
        ASSERT_TRUE(waitUntil([&] { return portal.keys.size() == 6; }));
        EXPECT_EQ(portal.keys, settleTap + shiftInsert);
    }
    Start next(bus.program());
    next.typing.resume();
    ASSERT_TRUE(waitUntil([&] { return next.typing.granted(); }));
    EXPECT_EQ(portal.questions, 1);
    EXPECT_EQ(portal.sessions, 2);
}

TEST_F(PortalTypingTest, withoutARememberedAnswerTheFirstPasteAsksAndIsTypedOnceAllowed)
{
    portal.remembers = false;
    Prefs::setRemoteDesktopTyping(true);
    Start start(bus.program());
    start.typing.resume();
    EXPECT_FALSE(waitUntil([&] { return portal.sessions > 0; }, 300));
    ASSERT_TRUE(start.typing.takePaste());
    ASSERT_TRUE(waitUntil([&] { return portal.keys.size() == 6; }));
    EXPECT_EQ(portal.keys, settleTap + shiftInsert);
    EXPECT_EQ(portal.questions, 1);
    EXPECT_TRUE(Prefs::remoteDesktopToken().isEmpty());
    // Allowed: later pastes are the keyboard's, not asked for again.
    EXPECT_FALSE(start.typing.takePaste());
}

TEST_F(PortalTypingTest, aNoTypesNothingLeavesThePasteAndTurnsTheChoiceOff)
{
    portal.userSays = 1;
    Prefs::setRemoteDesktopTyping(true);
    Prefs::setRemoteDesktopToken(u"forgotten"_s);
    Start start(bus.program());
    QSignalSpy left(&start.typing, &PortalTyping::pasteLeft);
    ASSERT_TRUE(start.typing.takePaste());
    ASSERT_TRUE(waitUntil([&] { return left.size() == 1; }));
    EXPECT_FALSE(Prefs::remoteDesktopTyping());
    EXPECT_TRUE(Prefs::remoteDesktopToken().isEmpty());
    EXPECT_FALSE(start.typing.granted());
    EXPECT_FALSE(start.typing.takePaste());
    start.keyboard.postPaste();
    EXPECT_FALSE(waitUntil([&] { return !portal.keys.isEmpty(); }, 300));
}

// Unticked while the question is open, the choice asks afresh when ticked again.
TEST_F(PortalTypingTest, aQuestionLeftOpenDoesNotHoldBackTheNextOne)
{
    portal.userAnswers = false;
    Start start(bus.program());
    start.typing.choose(true);
    ASSERT_TRUE(waitUntil([&] { return portal.questions == 1; }));
    start.typing.choose(false);
    portal.userAnswers = true;
    start.typing.choose(true);
    ASSERT_TRUE(waitUntil([&] { return start.typing.granted(); }));
    EXPECT_EQ(portal.questions, 2);
}

}  // namespace

#include "PortalTypingTest.moc"
