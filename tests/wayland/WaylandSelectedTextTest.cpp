// Selected text (the seat's primary selection) in a real Wayland session
// (headless sway): recorded only when asked for and long enough, once it has
// stopped changing, and never what the program itself puts there for terminals.
#include "WaylandDesktop.h"

#include "capture/Sandbox.h"
#include "capture/Watcher.h"
#include "platform/MemoryWorkspace.h"
#include "platform/wayland/WaylandPrimary.h"
#include "platform/wayland/WaylandSelectedText.h"
#include "store/Prefs.h"

#include <mutex>

namespace {

// Text being selected by dragging over it in a Wayland client: every call takes
// the primary selection anew, at once, from one connection of its own.
class Dragger {
public:
    Dragger()
    {
        session_.clipboard().onSendPrimary = [this](const QString&, int fd) {
            const std::lock_guard lock(mutex_);
            session_.connection().send(fd, text_.toUtf8());
        };
        session_.start();
    }
    void select(const QString& text)
    {
        {
            const std::lock_guard lock(mutex_);
            text_ = text;
        }
        session_.clipboard().offerPrimary({QStringLiteral("text/plain;charset=utf-8")});
    }

private:
    std::mutex mutex_;
    QString text_;
    // Declared last: its thread, which serves the text, stops first.
    WaylandSession session_;
};

class WaylandSelectedTextTest : public ::testing::Test {
protected:
    WaylandSelectedTextTest()
    {
        session.start();
        watcher.start();
    }
    ~WaylandSelectedTextTest() override { session.connection().stop(); }

    // Selects the text with wl-copy and waits until the change was seen.
    void select(const QString& text)
    {
        const qint64 before = selected.changeCount();
        wlCopy(text, {QStringLiteral("--primary")});
        ASSERT_TRUE(waitUntil([&] { return selected.changeCount() != before; }));
    }
    // Waits until the selection has settled and every change seen so far was
    // read and recorded or skipped.
    void drain()
    {
        ASSERT_TRUE(waitUntil([&] {
            if (selected.selecting())
                return false;
            watcher.tick();
            return watcher.reading() == 0;
        }, 30000));
    }
    bool recorded(const QString& text)
    {
        return waitUntil([&] { return sandbox.texts().contains(text); });
    }

    Sandbox sandbox;
    WaylandSession session;
    WaylandSelectedText selected{session.clipboard()};
    WaylandPrimary primary{session.clipboard(), session.connection()};
    MemoryWorkspace workspace;
    Watcher watcher{sandbox.store, selected, workspace, Watcher::Selection::primary};
};

}  // namespace

TEST_F(WaylandSelectedTextTest, SelectedTextIsRecordedOnlyWhenAskedAndLongEnough)
{
    ASSERT_TRUE(session.clipboard().primaryAvailable());
    select(QStringLiteral("記録しない設定"));
    drain();
    EXPECT_TRUE(sandbox.store.clips().isEmpty());

    Prefs::setRecordPrimary(true);
    // Blanks around a selection do not count towards its length.
    select(QStringLiteral(" ab "));
    drain();
    select(QStringLiteral("選んだ文"));
    ASSERT_TRUE(recorded(QStringLiteral("選んだ文")));
    EXPECT_EQ(sandbox.texts(), QStringList{QStringLiteral("選んだ文")});
    EXPECT_TRUE(sandbox.store.clips().first().primary);
}

TEST_F(WaylandSelectedTextTest, ASelectionIsRecordedOnceItStopsChanging)
{
    Prefs::setRecordPrimary(true);
    Dragger drag;
    const qint64 before = selected.changeCount();
    for (const char* text : {"ドラッ", "ドラッグ中", "ドラッグ中の選択"})
        drag.select(QString::fromUtf8(text));
    ASSERT_TRUE(waitUntil([&] { return selected.changeCount() == before + 3; }));
    EXPECT_TRUE(selected.selecting());
    // Looked at while it still changes: nothing yet, and nothing is being read.
    watcher.tick();
    EXPECT_EQ(watcher.reading(), 0);
    EXPECT_TRUE(sandbox.store.clips().isEmpty());

    // The watcher looks again by itself once the selection has settled.
    ASSERT_TRUE(recorded(QStringLiteral("ドラッグ中の選択")));
    drain();
    EXPECT_EQ(sandbox.texts(), QStringList{QStringLiteral("ドラッグ中の選択")});
}

TEST_F(WaylandSelectedTextTest, WhatTheProgramPutsOnThePrimarySelectionIsNotRecorded)
{
    Prefs::setRecordPrimary(true);
    // As the paster does for terminals.
    const qint64 before = selected.changeCount();
    primary.clearContents();
    primary.setString(QStringLiteral("貼り付けた文字"));
    ASSERT_TRUE(waitUntil([] { return wlPaste({QStringLiteral("--primary"), QStringLiteral("-n")}) == "貼り付けた文字"; }));

    // The compositor told us of our own selection before this one: only this one counts.
    select(QStringLiteral("他のアプリで選んだ"));
    EXPECT_EQ(selected.changeCount(), before + 1);
    ASSERT_TRUE(recorded(QStringLiteral("他のアプリで選んだ")));
    drain();
    EXPECT_EQ(sandbox.texts(), QStringList{QStringLiteral("他のアプリで選んだ")});
}
