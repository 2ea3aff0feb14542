// How fast the clip panel opens, follows the search and refills its cards, over
// a generated history of mixed kinds. Runs on the offscreen platform with one
// 1920 × 1080 screen.
#include "platform/MemoryWorkspace.h"

#include "panel/RoundedBox.h"
#include "panel/KeyPanel.h"
#include "panel/SearchField.h"
#include "panel/Strip.h"
#include "panel/Thumbnails.h"
#include "store/Clock.h"
#include "store/Document.h"
#include "store/Prefs.h"

#include <QApplication>
#include <QBuffer>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

#include <atomic>
#include <random>

namespace {

// A history of `count` clips, newest first: one in 25 an image (200 in 5,000,
// each a 1280 × 800 PNG), one in 10 a link, one in 15 files, the rest texts of
// 20 to 400 characters in Japanese and English.
class History {
public:
    explicit History(int count, int imageLimit = 200)
    {
        std::mt19937 random(1);
        const QStringList words{QStringLiteral("会議"), QStringLiteral("資料"), QStringLiteral("明日"),
            QStringLiteral("お疲れさまです"), QStringLiteral("確認"), QStringLiteral("よろしくお願いします"),
            QStringLiteral("予定"), QStringLiteral("共有"), QStringLiteral("meeting"), QStringLiteral("draft"),
            QStringLiteral("release"), QStringLiteral("notes"), QStringLiteral("the"), QStringLiteral("and"),
            QStringLiteral("build"), QStringLiteral("東京"), QStringLiteral("見積もり"), QStringLiteral("請求書")};
        const QString images = dir.filePath(QStringLiteral("images"));
        QDir().mkpath(images);
        QImage picture(1280, 800, QImage::Format_RGB32);
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                picture.setPixel(x, y, qRgb(x % 256, y % 256, (x * y) % 256));
        const QString sample = dir.filePath(QStringLiteral("sample.png"));
        picture.save(sample);

        const double now = Clock::now();
        QList<Clip> clips;
        int imagesMade = 0;
        for (int i = 0; i < count; ++i) {
            Clip clip;
            clip.id = QUuid::createUuid();
            clip.date = now - i * 37.0;
            clip.app = QStringLiteral("org.example.Editor");
            clip.appName = QStringLiteral("Editor");
            if (i % 25 == 3 && imagesMade < imageLimit) {
                ++imagesMade;
                clip.kind = Kind::image;
                clip.image = uuidText(clip.id) + QStringLiteral(".png");
                clip.width = picture.width();
                clip.height = picture.height();
                QFile::copy(sample, images + QLatin1Char('/') + *clip.image);
            } else if (i % 10 == 5) {
                clip.kind = Kind::link;
                clip.text = QStringLiteral("https://example.com/%1/%2").arg(words.at(random() % words.size())).arg(i);
            } else if (i % 15 == 7) {
                clip.kind = Kind::file;
                clip.text = QStringLiteral("/home/someone/%1-%2.pdf\n/home/someone/b.txt").arg(words.at(random() % words.size())).arg(i);
            } else {
                clip.kind = Kind::text;
                const int length = 20 + int(random() % 380);
                QString text;
                while (text.size() < length)
                    text += words.at(random() % words.size()) + QLatin1Char(' ');
                clip.text = text;
            }
            clip.sig = clip.kind == Kind::image ? Utf8Text(QStringLiteral("img:%1").arg(i)) : clip.text;
            clips.append(clip);
        }
        QFile document(dir.filePath(QStringLiteral("clips.json")));
        document.open(QIODevice::WriteOnly);
        document.write(DocumentCodec::encode(clips, {}));
        document.close();
        store = std::make_unique<Store>(dir.path());
    }

    // Opens the history again as the program does: the newest clips at once, the
    // rest read and folded for searching on another thread, then taken in.
    void reopenAsTheProgram()
    {
        store.reset();
        std::atomic<bool> restRead = false;
        store = std::make_unique<Store>(dir.path(), std::nullopt, [&restRead] { restRead = true; });
        while (!restRead)
            QThread::msleep(1);
        store->finishOpening();
    }

    QTemporaryDir dir;
    std::unique_ptr<Store> store;
};

// Waits until the panel's content has been painted. Every view in it lets the
// content show through, so any change repaints it, together with the views, in
// one pass.
class PaintProbe final : public QObject {
public:
    bool waitForPaint(Strip& strip)
    {
        painted = false;
        QWidget* content = strip.views().content;
        content->installEventFilter(this);
        QDeadlineTimer deadline(5000);
        while (!painted && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        content->removeEventFilter(this);
        return painted;
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted = true;
        return false;
    }

private:
    bool painted = false;
};

void typeKey(QWidget* field, int key, const QString& text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(field, &press);
}

void BM_ShowToFirstPaint(benchmark::State& state)
{
    History history(5000);
    MemoryWorkspace workspace;
    Strip strip(*history.store, workspace);
    PaintProbe probe;
    // The first opening has the thumbnails decoded; BM_FirstShowColdThumbnails times it.
    strip.show();
    probe.waitForPaint(strip);
    while (!strip.thumbnails().idle())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    strip.hide(false);
    for (auto _ : state) {
        strip.show();
        if (!probe.waitForPaint(strip))
            state.SkipWithError("the panel was not painted");
        state.PauseTiming();
        strip.hide(false);
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.SetLabel("5,000 clips, 200 images; target <= 30 ms");
}

// The first opening after start: no thumbnail decoded yet (a new history has
// new image paths).
void BM_FirstShowColdThumbnails(benchmark::State& state)
{
    History history(5000);
    MemoryWorkspace workspace;
    Strip strip(*history.store, workspace);
    PaintProbe probe;
    for (auto _ : state) {
        strip.show();
        if (!probe.waitForPaint(strip))
            state.SkipWithError("the panel was not painted");
    }
    state.SetLabel("first opening, thumbnails decoded meanwhile on the worker; target <= 30 ms");
    while (!strip.thumbnails().idle())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// The first opening with a picture of 59 megapixels (within the limits) in
// front: the panel paints with a placeholder while the worker decodes it.
// thumbnail_ms is how long the picture takes to show, which is as long as the
// first opening used to hold the UI.
void BM_FirstShowHugePicture(benchmark::State& state)
{
    static const QByteArray png = [] {
        QImage picture(8900, 6650, QImage::Format_RGB32);
        picture.fill(QColor(200, 120, 60));
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
        return bytes;
    }();
    // A new history folder each time: nothing cached from the last run.
    QTemporaryDir dir;
    Store store(dir.path());
    Captured copy;
    copy.kind = Kind::image;
    copy.png = png;
    copy.width = 8900;
    copy.height = 6650;
    store.add(copy, Clock::now());
    MemoryWorkspace workspace;
    Strip strip(store, workspace);
    PaintProbe probe;
    QElapsedTimer shown;
    for (auto _ : state) {
        shown.start();
        strip.show();
        if (!probe.waitForPaint(strip))
            state.SkipWithError("the panel was not painted");
    }
    while (!strip.thumbnails().idle())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    state.counters["thumbnail_ms"] = double(shown.elapsed());
    state.SetLabel("first opening, a 59-megapixel picture; target <= 30 ms");
}

// Alternately types the second character after the first and takes it back:
// one keystroke each. A query that matches few clips has to look at them all.
void searchKeystroke(benchmark::State& state, int count, const QString& first, const QString& second, const char* target)
{
    History history(count, count / 25);
    MemoryWorkspace workspace;
    Strip strip(*history.store, workspace);
    PaintProbe probe;
    strip.show();
    QWidget* search = strip.views().search;
    typeKey(search, 0, first);
    probe.waitForPaint(strip);
    // The first search folds every text it reads; BM_FirstSearch100k times that.
    typeKey(search, 0, second);
    probe.waitForPaint(strip);
    typeKey(search, Qt::Key_Backspace, QString());
    probe.waitForPaint(strip);
    bool longer = false;
    for (auto _ : state) {
        if (!longer)
            typeKey(search, 0, second);
        else
            typeKey(search, Qt::Key_Backspace, QString());
        longer = !longer;
        if (!probe.waitForPaint(strip))
            state.SkipWithError("the panel was not painted");
    }
    state.SetLabel(target);
}

void BM_SearchKeystroke5k(benchmark::State& state)
{
    searchKeystroke(state, 5000, QStringLiteral("会"), QStringLiteral("議"), "5,000 clips, common query; target <= 16 ms");
}

void BM_SearchKeystroke5kRare(benchmark::State& state)
{
    searchKeystroke(state, 5000, QStringLiteral("請"), QStringLiteral("求書 4444"), "5,000 clips, rare query; target <= 16 ms");
}

void BM_SearchKeystroke100k(benchmark::State& state)
{
    searchKeystroke(state, 100000, QStringLiteral("会"), QStringLiteral("議"), "100,000 clips, common query; target <= 50 ms");
}

void BM_SearchKeystroke100kRare(benchmark::State& state)
{
    searchKeystroke(state, 100000, QStringLiteral("請"), QStringLiteral("求書 4444"), "100,000 clips, rare query; target <= 50 ms");
}

// The first search after start over a long history, opened as the program opens
// it and searched as soon as all of it is in.
void BM_FirstSearch100k(benchmark::State& state)
{
    History history(100000, 4000);
    history.reopenAsTheProgram();
    MemoryWorkspace workspace;
    Strip strip(*history.store, workspace);
    PaintProbe probe;
    strip.show();
    probe.waitForPaint(strip);
    for (auto _ : state) {
        typeKey(strip.views().search, 0, QStringLiteral("求書 4444"));
        if (!probe.waitForPaint(strip))
            state.SkipWithError("the panel was not painted");
    }
    state.SetLabel("first search right after start, 100,000 clips, rare query; target <= 50 ms");
}

void BM_Reload200Cards(benchmark::State& state)
{
    History history(5000);
    MemoryWorkspace workspace;
    Strip strip(*history.store, workspace);
    strip.layout(1920);
    for (auto _ : state)
        strip.reload();
    state.SetLabel("200 cards; target <= 16 ms");
}

BENCHMARK(BM_ShowToFirstPaint)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20)->Repetitions(5);
BENCHMARK(BM_FirstShowColdThumbnails)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(5);
BENCHMARK(BM_FirstShowHugePicture)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(5);
BENCHMARK(BM_SearchKeystroke5k)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(40)->Repetitions(5);
BENCHMARK(BM_SearchKeystroke5kRare)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(40)->Repetitions(5);
BENCHMARK(BM_SearchKeystroke100k)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20)->Repetitions(5);
BENCHMARK(BM_SearchKeystroke100kRare)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20)->Repetitions(5);
BENCHMARK(BM_FirstSearch100k)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(3);
BENCHMARK(BM_Reload200Cards)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(40)->Repetitions(5);

}  // namespace

int main(int argc, char* argv[])
{
    // One 1920 × 1080 screen, so the panel is as wide as on a common desktop.
    QTemporaryDir config;
    QFile screens(config.filePath(QStringLiteral("screens.json")));
    screens.open(QIODevice::WriteOnly);
    screens.write(R"({"screens": [{"name": "bench", "x": 0, "y": 0, "width": 1920, "height": 1080,
        "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    screens.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + screens.fileName().toUtf8());

    QApplication app(argc, argv);
    QSettings settings(config.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
    Prefs::setD(&settings);
    // The whole history stays, however long.
    Prefs::setMaxCount(0);
    Prefs::setKeepDays(0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Prefs::setD(nullptr);
    return 0;
}
