// The one owner of the history: the clips, the pinboards and the history folder
// with clips.json, images/ and rich/. Every change is saved before it returns.
#pragma once

#include "store/ClipList.h"
#include "store/Clock.h"
#include "store/PrivateFile.h"
#include "store/SearchCache.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class DocumentSaver;
struct Document;
namespace HistoryArchive {
struct Imported;
}

class Store final {
public:
    // Creates the folders, marks the folder as excluded from backups, loads the
    // document (moving a damaged one aside) and removes stray payload files.
    // A folder that must not be used (see HistoryFolder), or one the caller
    // found unusable (`unusable`, the reason), is left untouched: the history then
    // lives in memory only and unsavedReason() says why.
    //
    // Given `onRestRead`, a document larger than `backgroundOpening` is read on a
    // thread of its own: the constructor returns once its newest `openingHead`
    // clips are in, `onRestRead` is called on that thread when the rest is read,
    // and finishOpening() then takes the rest in on the store's thread. Meanwhile
    // changes are kept and saved only then, and nothing is pruned.
    explicit Store(const QString& root = defaultRoot(), std::optional<QString> unusable = std::nullopt,
        std::function<void()> onRestRead = {});
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // $HANEPO_CLIP_DIR when set and not empty, else $XDG_DATA_HOME/HanepoClip.
    static QString defaultRoot();

    const QString& root() const { return root_; }
    const ClipList& clips() const { return clips_; }
    const QList<Board>& boards() const { return boards_; }
    // True when a document existed at creation but could not be read or decoded.
    bool loadFailed() const { return loadFailed_; }
    // The damaged document's new name inside the folder, when it was moved aside.
    const std::optional<QString>& corruptName() const { return corruptName_; }
    bool excludedFromBackup() const;
    // Why nothing of this session is saved, as a sentence for the user; nothing
    // while the history is saved normally.
    const std::optional<QString>& unsavedReason() const { return unsaved_; }
    // The largest clips.json or payload the store reads; a larger one is damaged.
    static constexpr qint64 readLimit = qint64(1) << 30;

    static constexpr qint64 backgroundOpening = qint64(4) << 20;
    static constexpr qsizetype openingHead = 200;
    // Whether the rest of a long history is still being read.
    bool opening() const { return bool(opening_); }
    // Waits for the rest of the history, if it is still being read, and takes it in.
    void finishOpening();

    // Clips that sequential paste waits on; pruning never removes them.
    const QSet<QUuid>& hold() const { return hold_; }
    void setHold(QSet<QUuid> ids) { hold_ = std::move(ids); }

    void save();
    // From now on the document is written on a thread of its own: a change is then
    // handed to it before it returns, and on disk soon after (at the latest when
    // the store goes away). `onSaved` is called on that thread after each write:
    // why it failed, as a sentence for the user naming the folder, or nothing when
    // it worked. A failed write is tried again at the next change.
    void saveInBackground(std::function<void(std::optional<QString> failure)> onSaved = {});
    // Waits until every change handed to that thread is on disk.
    void flushSaves();
    // Derives what searching needs for up to `count` more clips, so the first
    // search after opening a long history costs no more than later ones. Meant
    // for idle moments; answers whether clips remain.
    bool warmUp(qsizetype count);
    // As many clips as an idle moment has time for (a few milliseconds).
    static constexpr qsizetype idleSlice = 500;

    // Recording and pruning.
    Clip add(const Captured& captured, double now = Clock::now());
    void touch(const QUuid& id, double now = Clock::now());
    void remove(const QUuid& id, bool save = true);
    void clearHistory();
    void purge(double now = Clock::now(), bool save = true);

    // Pinboards and titles.
    Board addBoard(const QString& name);
    void renameBoard(const QUuid& id, const QString& name);
    void removeBoard(const QUuid& id);
    std::optional<Clip> pin(const QUuid& clipId, const QUuid& boardId);
    void rename(const QUuid& id, const std::optional<QString>& title);
    // Whether the clip's text can be edited: a text or a link.
    static bool editable(const Clip& clip) { return clip.kind == Kind::text || clip.kind == Kind::link; }
    // Replaces an editable clip's text, and its signature with it; its rich text,
    // which no longer matches, goes. Its id, place, date, pinboard and title stay.
    // An empty text, an unknown id or a clip that is not editable changes nothing.
    void editText(const QUuid& id, const QString& text);

    // Takes in what an archive held (HistoryArchive::read): its pinboards join
    // those of the same name here or are added, a clip already here (the same
    // kind and signature on the same pinboard, or in the history) is dropped with
    // its payloads, and the others go where their dates place them. Nothing here
    // is changed or lost. Answers how many clips and pinboards were added.
    struct Merged {
        qsizetype clips = 0;
        qsizetype boards = 0;
    };
    Merged merge(const HistoryArchive::Imported& imported);

    // A search term that lists only the clips recorded from the primary selection.
    static constexpr QStringView selectedTerm = u"@selected";
    // The history (no board) or one board's clips, narrowed by a search text.
    QList<Clip> list(const std::optional<QUuid>& board, const QString& query) const;
    // The same, stopping after the first `limit` matches.
    QList<Clip> list(const std::optional<QUuid>& board, const QString& query, qsizetype limit) const;

    // Payloads.
    std::optional<QString> imageURL(const Clip& clip) const;
    std::optional<QByteArray> richData(const Clip& clip) const;

private:
    struct Opening;

    void load();
    void openInBackground(const QString& path);
    // Lets the rest of a long history be read at once, not after the start.
    void hurryOpening();
    // On the way out: waits for the rest only when a change made meanwhile is to
    // be saved with it.
    void abandonOpening();
    void takeInRest(Document document, const QSet<QUuid>& headIds);
    void moveAside();
    void removeStaleSaves();
    void cleanOrphans();
    qsizetype indexOf(const QUuid& id) const;
    void deleteBlobs(const Clip& clip);
    QString imagePath(const QString& name) const;
    // Writes the copy's rich text (RTF, else HTML) beside the clip and names it there.
    void keepRich(Clip& clip, const Captured& captured);
    // Writes an image or rich text into its folder; a failure is logged, unless
    // this session keeps its history in memory only.
    void writePayload(const QByteArray& bytes, const PrivateFile::Folder& folder, const QString& name) const;

    QString root_;
    // Payloads are written, read and removed in the folders opened at the start,
    // never in whatever their paths lead to later.
    PrivateFile::Folder images_;
    PrivateFile::Folder rich_;
    ClipList clips_;
    QList<Board> boards_;
    QSet<QUuid> hold_;
    bool loadFailed_ = false;
    // Set when nothing may be saved: also when a document that could not be read
    // is still in place, as saving would replace it with an empty history.
    std::optional<QString> unsaved_;
    std::optional<QString> corruptName_;
    // Each clip's search text, derived once while it is unchanged.
    mutable SearchCache cache_;
    // How far warmUp has come. Clips added or removed meanwhile may shift a few
    // past it or under it: they are derived when first needed, as without it.
    qsizetype warmed_ = 0;
    std::function<void()> onRestRead_;
    std::unique_ptr<Opening> opening_;
    bool changedWhileOpening_ = false;
    bool clearedWhileOpening_ = false;
    std::unique_ptr<DocumentSaver> saver_;
};
