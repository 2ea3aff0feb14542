// A long history opens with its newest clips at once; the rest is read on a
// thread of its own and taken in without losing or repeating what was done
// meanwhile, and a rest that turns out damaged is set aside like any other.
#include "StoreFixture.h"

#include "store/Clock.h"
#include "store/Document.h"
#include "support/TextClip.h"
#include "support/Wait.h"

#include <QDir>
#include <QProcess>

#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <thread>

namespace {

class OpeningTest : public StoreTest {
protected:
    OpeningTest() { Prefs::setMaxCount(0); }

    // Clips of about 4 KB, newest first: well past the size read in the
    // background, with the newest ones not all in the start of the file read
    // first. The 501st is pinned to a board, the 901st names an image.
    void writeLongHistory(qsizetype cutFromEnd = 0, int count = 1000, int repeats = 300)
    {
        board = Board{QUuid::createUuid(), QStringLiteral("仕事"), 2};
        for (int i = 0; i < count; ++i)
            older.append(textClip(QStringLiteral("架空のメモ %1 ").arg(i).repeated(repeats), Clock::now() - i));
        older[500].board = board.id;
        older[900].image = uuidText(older[900].id) + QStringLiteral(".png");
        QDir().mkpath(root() + QStringLiteral("/images"));
        writeFile(imagePath(), "png");
        QByteArray document = DocumentCodec::encode(older, {board});
        ASSERT_GT(document.size(), Store::backgroundOpening);
        document.chop(cutFromEnd);
        writeFile(root() + QStringLiteral("/clips.json"), document);
    }
    QString imagePath() const { return root() + QStringLiteral("/images/") + *older[900].image; }

    std::unique_ptr<Store> open()
    {
        auto store = std::make_unique<Store>(root(), std::nullopt, [this] { restRead = true; });
        EXPECT_TRUE(store->opening());
        EXPECT_EQ(store->clips().size(), Store::openingHead);
        return store;
    }
    void takeInRest(Store& store)
    {
        ASSERT_TRUE(waitUntil([this] { return restRead.load(); }));
        store.finishOpening();
        EXPECT_FALSE(store.opening());
    }
    // Copies, one of them repeating a clip not read yet, and a removal while the
    // history opens: all of them are there once the rest is in, and saved.
    void changeAndTakeInRest(std::unique_ptr<Store>& store)
    {
        store->add(text(older[700].text.toString()));  // repeats a clip not read yet
        store->add(text(QStringLiteral("new")));
        store->remove(older[0].id);
        takeInRest(*store);

        ASSERT_EQ(store->clips().size(), older.size());
        EXPECT_EQ(store->clips()[0].text, QStringLiteral("new"));
        EXPECT_EQ(store->clips()[1].text, older[700].text);
        EXPECT_EQ(countOf(*store, older[700].text.toString()), 1);
        EXPECT_EQ(countOf(*store, older[0].text.toString()), 0);
        EXPECT_EQ(store->clips()[2].id, older[1].id);
        EXPECT_EQ(store->boards(), QList<Board>{board});
        EXPECT_TRUE(QFile::exists(imagePath()));  // still named by its clip

        const ClipList taken = store->clips();
        store.reset();
        EXPECT_EQ(reopen().clips(), taken);
    }

    static qsizetype countOf(const Store& store, const QString& text)
    {
        return std::count_if(store.clips().cbegin(), store.clips().cend(), [&](const Clip& c) { return c.text == text; });
    }

    Board board;
    QList<Clip> older;
    std::atomic<bool> restRead = false;
};

// A busy machine: processes spinning at normal priority, two for each core, for
// as long as it lives (a build, a game).
class BusyMachine {
public:
    BusyMachine()
    {
        for (unsigned i = 0; i < 2 * std::max(1U, std::thread::hardware_concurrency()); ++i) {
            spinners.push_back(std::make_unique<QProcess>());
            spinners.back()->start(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("while :; do :; done")});
            spinners.back()->waitForStarted();
        }
    }
    ~BusyMachine()
    {
        for (auto& spinner : spinners) {
            spinner->kill();
            spinner->waitForFinished();
        }
    }

private:
    std::vector<std::unique_ptr<QProcess>> spinners;
};

// The nice values of this process's threads (on Linux each thread has its own).
QList<int> threadNiceValues()
{
    QList<int> values;
    const QStringList tasks = QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& task : tasks) {
        QFile stat(QStringLiteral("/proc/self/task/%1/stat").arg(task));
        if (!stat.open(QIODevice::ReadOnly))
            continue;  // the thread has ended
        // After the command name in parentheses: state is the 3rd field, nice the 19th.
        const QByteArray line = stat.readAll();
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 16)
            values.append(fields[16].toInt());
    }
    return values;
}

TEST_F(OpeningTest, ABusyMachineHoldsUpNeitherTheReadingNorTheQuitNorASave)
{
    writeLongHistory(0, 20000, 40);
    const BusyMachine busy;
    // A quit that changed nothing leaves the rest unread: it is on disk as it was.
    open().reset();
    EXPECT_FALSE(restRead.load());
    EXPECT_EQ(reopen().clips().size(), 20000);

    // The rest is read at the program's own priority: a lower one starves behind
    // the busy processes, and every save and the quit with it.
    const int own = ::getpriority(PRIO_PROCESS, 0);  // this thread's
    auto store = open();
    QList<int> seen;
    ASSERT_TRUE(waitUntil([&] {
        seen += threadNiceValues();
        return restRead.load();
    }, 120000));
    EXPECT_EQ(std::count_if(seen.cbegin(), seen.cend(), [own](int nice) { return nice != own; }), 0)
        << "a thread ran at another priority than the program's";

    // A copy made before the rest is taken in is saved with it.
    store->add(text(QStringLiteral("copied on a busy machine")));
    store.reset();
    ASSERT_EQ(reopen().clips().size(), 20001);
    EXPECT_EQ(this->store().clips()[0].text, QStringLiteral("copied on a busy machine"));
}

TEST_F(OpeningTest, ChangesWhileOpeningMeetTheRestOfTheHistory)
{
    writeLongHistory();
    auto store = open();
    changeAndTakeInRest(store);
}

TEST_F(OpeningTest, ShortClipsComeFromTheStartOfTheFileAndMeetTheRestAlike)
{
    writeLongHistory(0, 5000, 40);
    auto store = open();
    changeAndTakeInRest(store);
}
TEST_F(OpeningTest, ClearingWhileOpeningClearsTheRestToo)
{
    writeLongHistory();
    auto store = open();
    store->clearHistory();
    takeInRest(*store);
    ASSERT_EQ(store->clips().size(), 1);
    EXPECT_EQ(store->clips()[0].id, older[500].id);  // pinned clips stay
    EXPECT_FALSE(QFile::exists(imagePath()));
}

TEST_F(OpeningTest, ADamagedRestIsSetAsideAndTheCopiesMadeMeanwhileStay)
{
    writeLongHistory(40);
    auto store = open();
    store->add(text(QStringLiteral("copied meanwhile")));
    takeInRest(*store);
    EXPECT_TRUE(store->loadFailed());
    EXPECT_EQ(corruptFiles(root()).size(), 1);
    ASSERT_EQ(store->clips().size(), 1);
    store.reset();
    ASSERT_EQ(reopen().clips().size(), 1);
    EXPECT_EQ(reopen().clips()[0].text, QStringLiteral("copied meanwhile"));
    EXPECT_TRUE(QFile::exists(imagePath()));  // the set-aside history still names it
}

TEST_F(OpeningTest, GoingAwayWhileOpeningLosesNothing)
{
    writeLongHistory();
    open()->add(text(QStringLiteral("new")));
    ASSERT_EQ(store().clips().size(), 1001);
    EXPECT_EQ(store().clips()[0].text, QStringLiteral("new"));
}

}  // namespace
