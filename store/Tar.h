// The ustar archive the history is exported to and read back from, written and
// read here so that no archive library is needed. Reading trusts nothing: it
// lists plain files and folders under relative names without "..", and refuses
// links, devices, oversized members and too many of them before anything is used.
#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QIODevice;

namespace Tar {

// Writes members one after another to a sink; stops at the first piece the sink
// refuses. Names are relative, '/'-separated and at most 100 bytes long.
class Writer final {
public:
    using Sink = std::function<bool(QByteArrayView)>;
    explicit Writer(Sink sink);

    bool folder(const QString& name, qint64 mtime);
    bool file(const QString& name, QByteArrayView bytes, qint64 mtime);
    // The two empty blocks that end an archive.
    bool finish();

private:
    bool header(const QString& name, char type, qint64 size, qint64 mtime);

    Sink sink_;
    bool ok_ = true;
};

struct Member {
    QString name;  // without a leading "./" and, for a folder, without the trailing '/'
    bool folder = false;
    qint64 offset = 0;  // of the data, from the start of the archive
    qint64 size = 0;
};

struct Limits {
    qsizetype members = 500000;
    qint64 memberSize = qint64(1) << 30;
};

enum class Refusal {
    damaged,      // not an archive, a bad header, a bad checksum, cut short
    unsafeName,   // absolute, "..", empty pieces
    notPlain,     // a link, a device, a FIFO, an extended header
    tooLarge,     // a member beyond the size limit
    tooMany,      // more members than the limit
    duplicate,    // two members of one name
};

struct Listing {
    QList<Member> members;
    std::optional<Refusal> refusal;
    QString offending;  // the member's name, when one member is to blame
};

// Reads every header of a seekable archive, skipping over the data.
Listing list(QIODevice& archive, const Limits& limits = {});

}  // namespace Tar
