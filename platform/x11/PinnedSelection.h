// One change of CLIPBOARD as a read-only pasteboard, read on a thread that may
// wait: every conversion is pinned to the owner and time of that change, and
// reads give nothing once another copy took over. Slow owners are waited for as
// long as they keep answering, within a budget for the whole change.
#pragma once

#include "platform/PasteboardView.h"
#include "platform/x11/SelectionReader.h"

#include <QDeadlineTimer>

#include <memory>

class PinnedSelection final : public PasteboardView {
public:
    // How long all reads of one change may take together, read where waiting is harmless.
    static constexpr int backgroundBudgetMs = 10'000;
    // The most bytes one representation may have.
    static constexpr qint64 maxReadBytes = 64 * 1024 * 1024;

    // reader is used only from the thread that reads this view, one view at a time;
    // budgetMs counts from the first read.
    PinnedSelection(std::shared_ptr<SelectionReader> reader, SelectionReader::Change change, qint64 count, int budgetMs);
    ~PinnedSelection() override;

    qint64 changeCount() override { return count_; }
    QStringList types() override;
    std::optional<QString> string() override;
    std::optional<QByteArray> data(const QString& type) override;

private:
    std::optional<SelectionReader::Reply> fetch(const QString& type);
    // Pins the reader to this change on first use; the budget starts then.
    SelectionReader& reader();

    std::shared_ptr<SelectionReader> reader_;
    SelectionReader::Change change_;
    qint64 count_;
    int budgetMs_;
    bool pinned_ = false;
    QDeadlineTimer deadline_;
    std::optional<QStringList> targets_;
};
