// The store's hot paths against their floors: recording (with its durable save)
// against writing the same number of bytes durably; search against a plain byte
// search of the same texts; opening a store against the targets.
#include "BenchReport.h"
#include "HistoryFixture.h"

#include "store/Document.h"
#include "store/Prefs.h"
#include "store/PrivateFile.h"
#include "store/Store.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSettings>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

const char* const queryTerms[] = {"budget", "会議"};

struct Bench {
    QTemporaryDir dir;
    QSettings settings{dir.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat};
    std::unique_ptr<Store> store;

    explicit Bench(int count)
    {
        Prefs::setD(&settings);
        Prefs::setMaxCount(0);
        Prefs::setKeepDays(0);
        HistoryFixture::write(dir.filePath(QStringLiteral("history")), HistoryFixture::clips(count));
        store = std::make_unique<Store>(dir.filePath(QStringLiteral("history")));
    }
    ~Bench() { Prefs::setD(nullptr); }
};

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// Recording a copy (with its durable save) and its floor, writing the same
// number of bytes durably, timed in turns so the disk's mood weighs on both.
void BM_AddAndSave(benchmark::State& state)
{
    Bench bench(int(state.range(0)));
    const QString floorPath = bench.dir.filePath(QStringLiteral("floor.json"));
    int serial = 0;
    // The first save after opening derives every clip's piece of the document;
    // the figure is the steady cost of a copy after that.
    Captured warmUp;
    warmUp.text = QStringLiteral("warm-up");
    bench.store->add(warmUp);
    std::vector<double> adds;
    std::vector<double> floors;
    for (auto _ : state) {
        Captured captured;
        captured.text = QStringLiteral("a new copy number %1").arg(++serial);
        QElapsedTimer timer;
        timer.start();
        bench.store->add(captured);
        adds.push_back(timer.nsecsElapsed() / 1e6);

        state.PauseTiming();
        const QByteArray bytes = DocumentCodec::encode(bench.store->clips(), bench.store->boards());
        timer.restart();
        PrivateFile::write(bytes, floorPath);
        floors.push_back(timer.nsecsElapsed() / 1e6);
        state.ResumeTiming();
    }
    state.counters["add_ms"] = median(adds);
    state.counters["floor_ms"] = median(floors);
}

// The same as the program records a copy: the caller's part, with the save
// handed to the saving thread, and apart how long that save takes. The caller's
// figure is for a copy made while the previous one is still being written, the
// worst moment: the part of the list the writer holds that the copy changes is
// then copied.
void BM_AddInBackground(benchmark::State& state)
{
    Bench bench(int(state.range(0)));
    bench.store->saveInBackground();
    int serial = 0;
    const auto copy = [&] {
        Captured captured;
        captured.text = QStringLiteral("a new copy number %1").arg(++serial);
        bench.store->add(captured);
    };
    std::vector<double> adds;
    std::vector<double> saves;
    for (auto _ : state) {
        copy();
        QElapsedTimer timer;
        timer.start();
        bench.store->flushSaves();
        saves.push_back(timer.nsecsElapsed() / 1e6);
        copy();
        timer.restart();
        copy();
        adds.push_back(timer.nsecsElapsed() / 1e6);
        bench.store->flushSaves();
    }
    state.counters["add_ms"] = median(adds);
    state.counters["save_ms"] = median(saves);
}

void BM_List(benchmark::State& state)
{
    Bench bench(int(state.range(0)));
    const QString query = QString::fromUtf8(queryTerms[0]) + QLatin1Char(' ') + QString::fromUtf8(queryTerms[1]);
    bench.store->list(std::nullopt, query);  // the first search folds each clip once
    for (auto _ : state)
        benchmark::DoNotOptimize(bench.store->list(std::nullopt, query));
}

void BM_ListFloor(benchmark::State& state)
{
    Bench bench(int(state.range(0)));
    QList<QByteArray> texts;
    for (const Clip& clip : bench.store->clips())
        texts.append(clip.text.utf8());
    for (auto _ : state) {
        int found = 0;
        for (const QByteArray& text : texts) {
            bool all = true;
            for (const char* term : queryTerms)
                all = all && ::memmem(text.constData(), size_t(text.size()), term, std::strlen(term));
            found += all;
        }
        benchmark::DoNotOptimize(found);
    }
}

void BM_CreateStore(benchmark::State& state)
{
    Bench bench(int(state.range(0)));
    const QString root = bench.dir.filePath(QStringLiteral("history"));
    for (auto _ : state)
        benchmark::DoNotOptimize(Store(root).clips().size());
}

// What the program waits for when it opens a history: the newest clips, while
// the rest is read on another thread (its time is not counted here).
void BM_OpenNewestFirst(benchmark::State& state)
{
    Bench bench(int(state.range(0)));
    const QString root = bench.dir.filePath(QStringLiteral("history"));
    for (auto _ : state) {
        auto store = std::make_unique<Store>(root, std::nullopt, [] {});
        benchmark::DoNotOptimize(store->clips().size());
        state.PauseTiming();
        store.reset();
        state.ResumeTiming();
    }
}

// The idle-time preparation of a freshly opened history: one slice of it (what
// an idle moment of the program costs) and all of it.
void BM_WarmUp(benchmark::State& state)
{
    std::vector<double> slices;
    std::vector<double> totals;
    for (auto _ : state) {
        Bench bench(int(state.range(0)));
        QElapsedTimer total;
        total.start();
        bool more = true;
        while (more) {
            QElapsedTimer slice;
            slice.start();
            more = bench.store->warmUp(Store::idleSlice);
            slices.push_back(slice.nsecsElapsed() / 1e6);
        }
        totals.push_back(total.nsecsElapsed() / 1e6);
    }
    state.counters["slice_ms"] = median(slices);
    state.counters["total_ms"] = median(totals);
}

const auto options = [](benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);
};
BENCHMARK(BM_AddAndSave)->Arg(1000)->Arg(5000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);
BENCHMARK(BM_AddInBackground)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(30);
BENCHMARK(BM_List)->Arg(5000)->Arg(100000)->Apply(options);
BENCHMARK(BM_ListFloor)->Arg(5000)->Arg(100000)->Apply(options);
BENCHMARK(BM_CreateStore)->Arg(5000)->Arg(100000)->Apply(options);
BENCHMARK(BM_OpenNewestFirst)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
BENCHMARK(BM_WarmUp)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void ratioLine(const char* what, double figure, double base, double limit)
{
    if (figure < 0 || base <= 0)
        return;
    std::printf("%-34s %9.3f ms  floor %9.3f ms  ratio %5.2f  (target <= %.1f)  %s\n", what, figure, base,
        figure / base, limit, figure / base <= limit ? "ok" : "MISSED");
}

void line(const MedianCollector& r, const char* what, const std::string& run, const std::string& floor, double limit)
{
    ratioLine(what, r.median(run), r.median(floor), limit);
}

void target(const MedianCollector& r, const char* what, const std::string& run, double limitMs)
{
    const double figure = r.median(run);
    if (figure < 0)
        return;
    std::printf("%-34s %9.3f ms  target <= %.0f ms  %s\n", what, figure, limitMs, figure <= limitMs ? "ok" : "MISSED");
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const MedianCollector& r = runBenchmarks(argc, argv);
    std::printf("\nmedians against their floors:\n");
    for (const char* size : {"1000", "5000", "100000"}) {
        const std::string name = std::string("BM_AddAndSave/") + size;
        ratioLine((std::string("add+save, ") + size + " clips").c_str(), r.counter(name, "add_ms"), r.counter(name, "floor_ms"), 1.5);
    }
    ratioLine("saved in the background, 100,000", r.counter("BM_AddInBackground/100000", "save_ms"),
        r.counter("BM_AddAndSave/100000", "floor_ms"), 1.5);
    const double addMs = r.counter("BM_AddInBackground/100000", "add_ms");
    if (addMs >= 0)
        std::printf("%-34s %9.3f ms  target <= 16 ms  %s\n", "add, saving in the background, 100k", addMs, addMs <= 16 ? "ok" : "MISSED");
    line(r, "list, two terms, 5,000 clips", "BM_List/5000", "BM_ListFloor/5000", 3);
    line(r, "list, two terms, 100,000 clips", "BM_List/100000", "BM_ListFloor/100000", 3);
    target(r, "create store, 5,000 clips", "BM_CreateStore/5000", 30);
    target(r, "create store, 100,000 clips", "BM_CreateStore/100000", 500);
    target(r, "open newest first, 100,000 clips", "BM_OpenNewestFirst/100000", 30);
    return 0;
}
