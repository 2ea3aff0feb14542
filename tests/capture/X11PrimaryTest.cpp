// Selected text (the PRIMARY selection) on a real X server: recorded only when
// asked for, long enough, once the mouse button is up, and never the program's own.
#include "X11CaptureFixture.h"

#include "platform/QtSelection.h"

namespace {

class X11PrimaryTest : public X11CaptureTest {
protected:
    void SetUp() override
    {
        X11CaptureTest::SetUp();
        ASSERT_TRUE(selected.connected());
        selecting.start();
    }
    // Selects text the way xterm does: xclip holds PRIMARY and waits, then the
    // change is waited for until it was read and recorded or skipped.
    void select(const QByteArray& text)
    {
        const qint64 before = selected.changeCount();
        run(QStringLiteral("xclip"), {QStringLiteral("-selection"), QStringLiteral("primary")}, text);
        ASSERT_TRUE(waitUntil([&] { return selected.changeCount() != before; }));
        drain(selecting);
    }

    X11Pasteboard selected{QStringLiteral("PRIMARY")};
    Watcher selecting{sandbox.store, selected, workspace, Watcher::Selection::primary};
};

}  // namespace

TEST_F(X11PrimaryTest, SelectedTextIsRecordedOnlyWhenAskedAndLongEnough)
{
    select("記録しない設定");
    EXPECT_TRUE(sandbox.store.clips().isEmpty());

    Prefs::setRecordPrimary(true);
    // Blanks around a selection do not count towards its length.
    select(" ab ");
    select("選んだ文");
    ASSERT_EQ(sandbox.texts(), QStringList{QStringLiteral("選んだ文")});
    EXPECT_TRUE(sandbox.store.clips().first().primary);

    // A copy of the same text is no longer marked as selected.
    const qint64 before = pb.changeCount();
    copy("選んだ文");
    settle(before);
    ASSERT_EQ(sandbox.texts(), QStringList{QStringLiteral("選んだ文")});
    EXPECT_FALSE(sandbox.store.clips().first().primary);
    EXPECT_EQ(sandbox.store.list(std::nullopt, QStringLiteral("@selected")).size(), 0);
}

TEST_F(X11PrimaryTest, ASelectionIsRecordedOnlyOnceTheButtonIsUp)
{
    Prefs::setRecordPrimary(true);
    ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("mousedown"), QStringLiteral("1")}), 0);
    const qint64 before = selected.changeCount();
    run(QStringLiteral("xclip"), {QStringLiteral("-selection"), QStringLiteral("primary")}, "ドラッグ中の選択");
    ASSERT_TRUE(waitUntil([&] { return selected.changeCount() != before; }));
    // Looked at while the button is down: nothing yet, and nothing is being read.
    selecting.tick();
    EXPECT_EQ(selecting.reading(), 0);
    EXPECT_TRUE(sandbox.store.clips().isEmpty());

    ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("mouseup"), QStringLiteral("1")}), 0);
    // The watcher looks again by itself once the button is up.
    ASSERT_TRUE(waitUntil([&] { return !sandbox.store.clips().isEmpty(); }, 10000));
    EXPECT_EQ(sandbox.texts(), QStringList{QStringLiteral("ドラッグ中の選択")});
    EXPECT_EQ(sandbox.store.list(std::nullopt, QStringLiteral("@SELECTED")).size(), 1);
}

TEST_F(X11PrimaryTest, WhatTheProgramPutsOnThePrimarySelectionIsNotRecorded)
{
    Prefs::setRecordPrimary(true);
    // As the paster does for terminals: through Qt's selection.
    QtSelection primary{QClipboard::Selection};
    const qint64 before = selected.changeCount();
    primary.clearContents();
    primary.setString(QStringLiteral("貼り付けた文字"));
    ASSERT_TRUE(waitUntil([&] { return selected.changeCount() != before; }));
    drain(selecting);
    EXPECT_EQ(QString::fromUtf8(run(QStringLiteral("xclip"), {QStringLiteral("-o"), QStringLiteral("-selection"), QStringLiteral("primary")})),
        QStringLiteral("貼り付けた文字"));
    drain(selecting);
    EXPECT_TRUE(sandbox.store.clips().isEmpty());

    select("他のアプリで選んだ");
    EXPECT_EQ(sandbox.texts(), QStringList{QStringLiteral("他のアプリで選んだ")});
}
