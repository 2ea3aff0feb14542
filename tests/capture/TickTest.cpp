// The polling rules: a change is read once, unless the program wrote it, recording
// is paused, or an ignored application is or just was in front.
#include "platform/MemoryWorkspace.h"
#include "Sandbox.h"

#include "capture/Watcher.h"
#include "platform/MemoryPasteboard.h"

#include <gtest/gtest.h>

namespace {

const AppIdentity editor{QStringLiteral("org.example.Editor"), QStringLiteral("架空エディタ")};
const AppIdentity vault{QStringLiteral("com.1password.1password"), QStringLiteral("1Password")};

class TickTest : public ::testing::Test {
protected:
    void copy(const QString& text)
    {
        pb.clearContents();
        pb.setString(text);
    }

    Sandbox sandbox;
    MemoryPasteboard pb;
    MemoryWorkspace workspace;
};

TEST_F(TickTest, WhatIsThereAtCreationIsNeverRecorded)
{
    copy(QStringLiteral("before"));
    Watcher watcher(sandbox.store, pb, workspace);
    watcher.tick();
    EXPECT_TRUE(sandbox.store.clips().isEmpty());
}

TEST_F(TickTest, ACopyIsRecordedOnceWithTheFrontApplication)
{
    Watcher watcher(sandbox.store, pb, workspace);
    QList<Clip> told;
    watcher.onCapture = [&](const Clip& clip) { told.append(clip); };
    workspace.front = editor;

    copy(QStringLiteral("架空の文字"));
    watcher.tick();
    watcher.tick();
    ASSERT_EQ(sandbox.store.clips().size(), 1);
    const Clip& clip = sandbox.store.clips().first();
    EXPECT_EQ(clip.text, QStringLiteral("架空の文字"));
    EXPECT_EQ(clip.app, editor.id);
    EXPECT_EQ(clip.appName, editor.name);
    ASSERT_EQ(told.size(), 1);
    EXPECT_EQ(told.first(), clip);
}

TEST_F(TickTest, GivenApplicationStandsInForTheFront)
{
    Watcher watcher(sandbox.store, pb, workspace);
    workspace.front = editor;
    copy(QStringLiteral("one"));
    watcher.tick(QStringLiteral("com.example.Paint"), QStringLiteral("架空ペイント"));
    // Without a name, the front application's name is used.
    copy(QStringLiteral("two"));
    watcher.tick(QStringLiteral("com.example.Paint"));
    // Without either, and nothing in front: neither is known.
    workspace.front.reset();
    copy(QStringLiteral("three"));
    watcher.tick();

    const ClipList& clips = sandbox.store.clips();
    ASSERT_EQ(clips.size(), 3);
    EXPECT_EQ(clips[2].app, QStringLiteral("com.example.Paint"));
    EXPECT_EQ(clips[2].appName, QStringLiteral("架空ペイント"));
    EXPECT_EQ(clips[1].app, QStringLiteral("com.example.Paint"));
    EXPECT_EQ(clips[1].appName, editor.name);
    EXPECT_FALSE(clips[0].app);
    EXPECT_FALSE(clips[0].appName);
}

TEST_F(TickTest, ACopyWhilePausedStaysUnrecorded)
{
    Watcher watcher(sandbox.store, pb, workspace);
    Prefs::setPaused(true);
    copy(QStringLiteral("while paused"));
    watcher.tick();
    Prefs::setPaused(false);
    watcher.tick();
    EXPECT_TRUE(sandbox.store.clips().isEmpty());

    copy(QStringLiteral("after the pause"));
    watcher.tick();
    EXPECT_EQ(sandbox.texts(), QStringList{QStringLiteral("after the pause")});
}

TEST_F(TickTest, IgnoredApplicationInFrontOrJustBefore)
{
    Watcher watcher(sandbox.store, pb, workspace);
    workspace.front = vault;
    copy(QStringLiteral("架空のパスワード"));
    watcher.tick();
    EXPECT_TRUE(sandbox.store.clips().isEmpty());

    // The copy is first seen once another application is in front.
    copy(QStringLiteral("架空のパスワード2"));
    workspace.front = editor;
    watcher.tick();
    EXPECT_TRUE(sandbox.store.clips().isEmpty());

    copy(QStringLiteral("架空の文字"));
    watcher.tick();
    EXPECT_EQ(sandbox.texts(), QStringList{QStringLiteral("架空の文字")});

    // A user-added identifier counts as much as a default one.
    Prefs::setIgnored({QStringLiteral("org.example.Editor")});
    copy(QStringLiteral("from the editor"));
    watcher.tick();
    EXPECT_EQ(sandbox.texts().size(), 1);
}

TEST_F(TickTest, OwnWritesAreNotRecordedAgain)
{
    Watcher watcher(sandbox.store, pb, workspace);
    copy(QStringLiteral("from elsewhere"));
    watcher.tick();

    EXPECT_TRUE(watcher.writeOwn([&](Pasteboard&) {
        copy(QStringLiteral("written by the program"));
        return true;
    }));
    watcher.tick();
    EXPECT_EQ(sandbox.texts(), QStringList{QStringLiteral("from elsewhere")});
}

TEST_F(TickTest, StartedWatcherLooksAtOnceWhenTheSystemReportsAChange)
{
    Watcher watcher(sandbox.store, pb, workspace);
    watcher.start();
    copy(QStringLiteral("reported"));
    pb.changed.tell();
    EXPECT_EQ(sandbox.texts(), QStringList{QStringLiteral("reported")});
}

}  // namespace
