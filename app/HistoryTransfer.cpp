/*
 * Runs history exports and imports in three steps: choose a file, do the archive work on a worker
 * thread, then report back on this object's thread. The worker gets copies of the clips and
 * boards, and the store itself is touched only before it starts and after it ends. worker_ doubles
 * as the busy flag for the whole trip.
 */
#include "app/HistoryTransfer.h"

#include "store/HistoryArchive.h"
#include "store/Store.h"

#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QThread>

namespace {

QString chooseFile(QFileDialog::AcceptMode mode)
{
    const bool saving = mode == QFileDialog::AcceptSave;
    QFileDialog dialog(nullptr,
        saving ? HistoryTransfer::tr("履歴を書き出す") : HistoryTransfer::tr("履歴を読み込む"), QDir::homePath(),
        HistoryTransfer::tr("履歴のアーカイブ (*.tar)"));
    dialog.setAcceptMode(mode);
    dialog.setFileMode(saving ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // A name typed without an extension gets this one: "backup" becomes "backup.tar".
    dialog.setDefaultSuffix(QStringLiteral("tar"));
    if (saving)
        dialog.selectFile(QStringLiteral("hanepo-clip-") + QDate::currentDate().toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".tar"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

}  // namespace

HistoryTransfer::HistoryTransfer(Store& store, QObject* parent)
    : QObject(parent)
    , chooseExport([] { return chooseFile(QFileDialog::AcceptSave); })
    , chooseImport([] { return chooseFile(QFileDialog::AcceptOpen); })
    , store_(store)
{
}

HistoryTransfer::~HistoryTransfer()
{
    // A result still queued when this object goes is dropped with it, so an import cut short by
    // quitting merges nothing.
    if (worker_)
        worker_->wait();
}

void HistoryTransfer::run(std::function<std::function<void()>()> work)
{
    // Two stages: `work` runs on the new thread and must not touch the store; the function it
    // returns may, since it is queued to this object's thread.
    worker_ = QThread::create([this, work = std::move(work)] {
        std::function<void()> done = work();
        QMetaObject::invokeMethod(this, [this, done = std::move(done)] {
            // Cleared before done(), so busy() is already false for whoever reacts to the outcome.
            // It also precedes the thread's deletion, which is queued later, so worker_ doesn't
            // dangle.
            worker_ = nullptr;
            done();
            emit finished();
        }, Qt::QueuedConnection);
    });
    connect(worker_, &QThread::finished, worker_, &QObject::deleteLater);
    worker_->start();
}

QString HistoryTransfer::fileFrom(const std::function<QString()>& choose) const
{
    // Tested first, so no dialog opens during a transfer.
    return busy() ? QString() : choose();
}

void HistoryTransfer::exportHistory()
{
    const QString path = fileFrom(chooseExport);
    if (path.isEmpty())
        return;
    // The whole history, also the part of a long one still being read.
    store_.finishOpening();
    run([this, path, clips = store_.clips(), boards = store_.boards(), root = store_.root()] {
        const std::optional<QString> failure = HistoryArchive::write(path, clips, boards, root);
        return [this, path, failure] {
            if (failure)
                tell(tr("履歴を書き出せませんでした"), *failure, true);
            else
                tell(tr("履歴を書き出しました"), QDir::toNativeSeparators(path), false);
        };
    });
}

void HistoryTransfer::importHistory()
{
    const QString path = fileFrom(chooseImport);
    if (path.isEmpty())
        return;
    // Refused before any reading. run() is never reached on this path, so finished() is emitted
    // here.
    if (const std::optional<QString>& reason = store_.unsavedReason()) {
        tell(tr("履歴を読み込めませんでした"), *reason, true);
        emit finished();
        return;
    }
    store_.finishOpening();
    run([this, path, clips = store_.clips(), boards = store_.boards(), root = store_.root()] {
        auto result = HistoryArchive::read(path, clips, boards, root);
        return [this, result = std::move(result)] {
            if (const QString* reason = std::get_if<QString>(&result)) {
                tell(tr("履歴を読み込めませんでした"), *reason + QLatin1Char('\n') + tr("今の履歴は変わっていません。"), true);
                return;
            }
            // Merges into the store as it is now, which may have changed since the copies were
            // taken.
            const Store::Merged merged = store_.merge(std::get<HistoryArchive::Imported>(result));
            QString details = tr("%n 件のクリップを加えました。", nullptr, int(merged.clips));
            if (merged.boards > 0)
                details += QLatin1Char('\n') + tr("%n 個のピンボードを加えました。", nullptr, int(merged.boards));
            tell(tr("履歴を読み込みました"), details, false);
            // An archive that adds nothing still gets its message, but listeners aren't asked to
            // reload.
            if (merged.clips > 0 || merged.boards > 0)
                emit imported();
        };
    });
}
