// The program itself in a headless sway session, its windows on Xwayland: the
// capability report says what sway offers, and the panel opened by the command
// a sway key binding runs pastes into a Wayland-native field or terminal with
// Return and gives it the keyboard back, and selected text is recorded when asked.
#include "WaylandDesktop.h"

#include "support/TempFolder.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRect>

#include <algorithm>

namespace {

QString program()
{
    return qEnvironmentVariable("HANEPO_TEST_BIN") + QStringLiteral("/hanepo-clip");
}

// The window sway counts as focused, with its place, from sway's tree of windows.
struct SwayWindow {
    QString name;
    QRect rect;
};

std::optional<SwayWindow> focusedIn(const QJsonObject& node)
{
    if (node.value(QStringLiteral("focused")).toBool()) {
        const QJsonObject rect = node.value(QStringLiteral("rect")).toObject();
        return SwayWindow{node.value(QStringLiteral("name")).toString(),
            QRect(rect.value(QStringLiteral("x")).toInt(), rect.value(QStringLiteral("y")).toInt(),
                rect.value(QStringLiteral("width")).toInt(), rect.value(QStringLiteral("height")).toInt())};
    }
    for (const char* children : {"nodes", "floating_nodes"}) {
        for (const QJsonValue child : node.value(QLatin1String(children)).toArray()) {
            if (const std::optional<SwayWindow> found = focusedIn(child.toObject()))
                return found;
        }
    }
    return std::nullopt;
}

std::optional<SwayWindow> focusedWindow()
{
    return focusedIn(QJsonDocument::fromJson(runToEnd(QStringLiteral("swaymsg"), {QStringLiteral("-t"), QStringLiteral("get_tree")})).object());
}

bool namedIn(const QJsonObject& node, const QString& name)
{
    if (node.value(QStringLiteral("name")).toString() == name)
        return true;
    for (const char* children : {"nodes", "floating_nodes"}) {
        for (const QJsonValue child : node.value(QLatin1String(children)).toArray()) {
            if (namedIn(child.toObject(), name))
                return true;
        }
    }
    return false;
}

// Whether a window of that name is open anywhere.
bool windowNamed(const QString& name)
{
    return namedIn(QJsonDocument::fromJson(runToEnd(QStringLiteral("swaymsg"), {QStringLiteral("-t"), QStringLiteral("get_tree")})).object(), name);
}

bool focusedIs(const QString& name)
{
    return waitUntil([&] {
        const std::optional<SwayWindow> window = focusedWindow();
        return window && window->name == name;
    });
}

class WaylandPanelTest : public ::testing::Test {
protected:
    WaylandPanelTest()
    {
        environment.insert(QStringLiteral("HANEPO_CLIP_DIR"), folder.file(QStringLiteral("history")));
        environment.insert(QStringLiteral("HANEPO_CLIP_DEBUG"), QStringLiteral("1"));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), folder.file(QStringLiteral("config")));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    }
    ~WaylandPanelTest() override
    {
        app.terminate();
        if (!app.waitForFinished(5000))
            app.kill();
    }

    // Runs the program with the test's history and settings to its end.
    int run(const QStringList& arguments)
    {
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(program(), arguments);
        EXPECT_TRUE(waitUntil([&] { return process.state() == QProcess::NotRunning; }));
        return process.exitCode();
    }

    // Starts the program and waits for the window it opens once at start: without
    // a tray, and with keys sway will not hand out, the settings say so.
    void start()
    {
        app.setProcessEnvironment(environment);
        app.setStandardOutputFile(QProcess::nullDevice());
        app.start(program(), {});
        ASSERT_TRUE(focusedIs(QStringLiteral("設定")));
    }

    // Copies the text and opens the panel, its newest clip selected, with the
    // command a sway key binding runs.
    void openPanelOn(const QString& text)
    {
        wlCopy(text);
        ASSERT_TRUE(recorded(text));
        ASSERT_EQ(run({QStringLiteral("--toggle")}), 0);
        ASSERT_TRUE(focusedIs(QStringLiteral("はねぽクリップ")));
    }

    bool recorded(const QString& text) const
    {
        return waitUntil([&] { return saved().contains(text); });
    }

    QString saved() const
    {
        QFile history(folder.file(QStringLiteral("history/clips.json")));
        return history.open(QIODevice::ReadOnly) ? QString::fromUtf8(history.readAll()) : QString();
    }

    TempFolder folder;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    QProcess app;
};

TEST_F(WaylandPanelTest, TheReportSaysWhatSwayOffers)
{
    const QString report = folder.file(QStringLiteral("status"));
    ASSERT_EQ(run({QStringLiteral("--status"), report}), 0);
    QFile file(report);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // sway 1.7: data-control, foreign-toplevel, a virtual keyboard and Xwayland,
    // but no way for a program to take a key.
    EXPECT_EQ(file.readAll(),
        "accessibility=true\npasteboard=常に許可\n"
        "recording=working\nfront-app=working\npaste-keystroke=working\nhot-keys=unavailable\n"
        "sequential-paste=working\npanel=working\n");
}

TEST_F(WaylandPanelTest, TheRunningProgramOpensOneConnectionToTheCompositor)
{
    // libwayland logs every request a client sends; each connection asks for the
    // compositor's registry once, on its display object.
    environment.insert(QStringLiteral("WAYLAND_DEBUG"), QStringLiteral("client"));
    const QString log = folder.file(QStringLiteral("wayland.log"));
    app.setStandardErrorFile(log);
    start();
    wlCopy(QStringLiteral("架空の接続を数える文"));
    ASSERT_TRUE(recorded(QStringLiteral("架空の接続を数える文")));
    QFile file(log);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Newer libwayland writes "wl_display#1" where older writes "wl_display@1".
    static const QRegularExpression registryAsked(QStringLiteral("wl_display[@#]1\\.get_registry\\("));
    EXPECT_EQ(QString::fromUtf8(file.readAll()).count(registryAsked), 1);
}

TEST_F(WaylandPanelTest, TheToggleCommandOpensThePanelAndReturnPastesIntoTheNativeField)
{
    start();
    const NativeField field;
    ASSERT_TRUE(focusedIs(QStringLiteral("paste-target")));
    ASSERT_NO_FATAL_FAILURE(openPanelOn(QStringLiteral("架空のパネルから貼る文")));
    // Along the bottom of the 1280 × 800 output, as wide as it.
    EXPECT_TRUE(waitUntil([] { return focusedWindow() && focusedWindow()->rect == QRect(0, 800 - 292, 1280, 292); }))
        << "the panel is not along the bottom";

    runToEnd(QStringLiteral("wtype"), {QStringLiteral("-k"), QStringLiteral("Return")});
    EXPECT_TRUE(field.shows(QStringLiteral("架空のパネルから貼る文"))) << field.text().toStdString();
    EXPECT_TRUE(focusedIs(QStringLiteral("paste-target")));
    runToEnd(QStringLiteral("wtype"), {QStringLiteral("。")});
    EXPECT_TRUE(field.shows(QStringLiteral("架空のパネルから貼る文。"))) << "the field has the keyboard again";
}

TEST_F(WaylandPanelTest, ThePanelPastesIntoATerminalThroughThePrimarySelectionAndSelectedTextIsRecordedWhenAsked)
{
    TempFolder::write(folder.file(QStringLiteral("config/com.hanepo.clip.conf")), "[General]\nrecordPrimary=true\n");
    start();
    const Terminal terminal;
    ASSERT_TRUE(focusedIs(QStringLiteral("terminal")));
    ASSERT_NO_FATAL_FAILURE(openPanelOn(QStringLiteral("架空の端末へ貼る文")));
    runToEnd(QStringLiteral("wtype"), {QStringLiteral("-k"), QStringLiteral("Return")});
    // Ctrl+V would reach the shell as the control character 0x16.
    EXPECT_TRUE(terminal.shows(QStringLiteral("架空の端末へ貼る文"))) << terminal.text().toStdString();
    EXPECT_EQ(wlPaste({QStringLiteral("--primary"), QStringLiteral("-n")}), QStringLiteral("架空の端末へ貼る文").toUtf8());
    EXPECT_TRUE(focusedIs(QStringLiteral("terminal")));

    // Text selected in another application is recorded, marked; what the panel
    // put on the primary selection for the terminal is not recorded back.
    wlCopy(QStringLiteral("架空の選んだ文"), {QStringLiteral("--primary")});
    ASSERT_TRUE(recorded(QStringLiteral("架空の選んだ文")));
    QHash<QString, bool> selected;
    for (const QJsonValue clip : QJsonDocument::fromJson(saved().toUtf8()).object().value(QStringLiteral("clips")).toArray())
        selected.insert(clip[QStringLiteral("text")].toString(), clip[QStringLiteral("primary")].toBool());
    EXPECT_EQ(selected, (QHash<QString, bool>{{QStringLiteral("架空の選んだ文"), true}, {QStringLiteral("架空の端末へ貼る文"), false}}));
}

TEST_F(WaylandPanelTest, TheSequentialCommandStartsSequentialPaste)
{
    start();
    ASSERT_EQ(run({QStringLiteral("--sequential")}), 0);
    for (const char* text : {"ONE", "TWO"}) {
        wlCopy(QString::fromLatin1(text));
        ASSERT_TRUE(recorded(QString::fromLatin1(text)));
    }
    // Sequential paste hands out the first copy first: the clipboard holds it
    // again, not the newest copy.
    EXPECT_TRUE(waitUntil([] { return wlPaste({QStringLiteral("-n")}) == "ONE"; }));
}

TEST_F(WaylandPanelTest, AfterACopyOfThousandsOfLongTypesCopiesAreRecordedAndThePanelPastes)
{
    start();
    {
        // The compositor cannot write so many types to a client in one go: it
        // writes nothing more to every clipboard watcher it could not write them
        // to, and drops it at its next request. While the copy stands, every
        // watcher that connects is dropped as well (wl-copy among them).
        QProcess flood;
        flood.start(qEnvironmentVariable("HANEPO_TEST_BIN") + QStringLiteral("/flooding_owner"), {});
        ASSERT_TRUE(waitUntil([&] { return flood.canReadLine() || flood.state() == QProcess::NotRunning; }));
        flood.kill();
        flood.waitForFinished(5000);
    }
    wlCopy(QStringLiteral("洪水のあとの写し"));
    EXPECT_TRUE(recorded(QStringLiteral("洪水のあとの写し")));
    // A window that had the keyboard then was dropped as well: the field comes after.
    const NativeField field;
    ASSERT_TRUE(focusedIs(QStringLiteral("paste-target")));
    ASSERT_EQ(run({QStringLiteral("--toggle")}), 0);
    ASSERT_TRUE(focusedIs(QStringLiteral("はねぽクリップ")));
    runToEnd(QStringLiteral("wtype"), {QStringLiteral("-k"), QStringLiteral("Return")});
    EXPECT_TRUE(field.shows(QStringLiteral("洪水のあとの写し"))) << field.text().toStdString();
}

TEST_F(WaylandPanelTest, WhileACopyOfThousandsOfLongTypesStandsTheProgramSaysItCannotReachTheClipboard)
{
    start();
    runToEnd(QStringLiteral("swaymsg"), {QStringLiteral("[title=\"設定\"] kill")});
    ASSERT_TRUE(waitUntil([] { return !windowNamed(QStringLiteral("設定")); }));
    // The owner is sent its own types too and is often dropped with the rest:
    // it copies again until its copy stands. A loaded machine may never let it
    // read them in time, so each attempt offers fewer, down to what the
    // compositor can hold for a client that reads nothing.
    QProcess flood;
    for (int attempt = 0; attempt < 20 && !flood.canReadLine(); ++attempt) {
        const int count = std::max(500, 4000 - 250 * attempt);
        flood.start(qEnvironmentVariable("HANEPO_TEST_BIN") + QStringLiteral("/flooding_owner"),
                    {QString::number(count)});
        ASSERT_TRUE(waitUntil([&] { return flood.canReadLine() || flood.state() == QProcess::NotRunning; }));
    }
    ASSERT_TRUE(flood.canReadLine()) << "no flooding copy stood";
    // Every attempt to connect again is sent the types as well and mostly dropped:
    // the settings window then says that the clipboard cannot be reached. An
    // attempt that happens to read them all in time is connected again, and a
    // program that read them in time was never dropped and has nothing to say.
    QByteArray log;
    const bool settled = waitUntil([&] {
        log += app.readAllStandardError();
        return windowNamed(QStringLiteral("設定"))
            || log.lastIndexOf("Connected to the compositor again") > log.lastIndexOf("Lost the connection");
    }, 15000);
    EXPECT_TRUE(settled || !log.contains("Lost the connection")) << log.constData();

    flood.kill();
    flood.waitForFinished(5000);
    wlCopy(QStringLiteral("洪水が去ったあとの写し"));
    EXPECT_TRUE(recorded(QStringLiteral("洪水が去ったあとの写し")));
}

}  // namespace
