// The protocol objects of a Wayland session, followed in libwayland's own log of
// every request and event: when the session goes, each object it made that has a
// destroy request has been destroyed with it, once; none is left to the
// compositor, and none is destroyed twice.
#include "WaylandDesktop.h"

#include "support/TempFolder.h"

#include <QMap>

#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

namespace {

// The interfaces whose objects a client destroys with a request of their own.
const QStringList destroyable = {QStringLiteral("zwlr_data_control_manager_v1"),
    QStringLiteral("zwlr_data_control_device_v1"), QStringLiteral("zwlr_data_control_source_v1"), QStringLiteral("zwlr_data_control_offer_v1"),
    QStringLiteral("zwlr_foreign_toplevel_handle_v1"), QStringLiteral("zwp_virtual_keyboard_v1")};

// What this process writes to its standard error, kept in a file meanwhile.
class CapturedErrors {
public:
    explicit CapturedErrors(const QString& path)
        : path_(path)
        , saved_(::dup(STDERR_FILENO))
    {
        const int file = ::open(path.toLocal8Bit().constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        ::dup2(file, STDERR_FILENO);
        ::close(file);
    }
    ~CapturedErrors() { restore(); }

    QStringList lines()
    {
        restore();
        QFile file(path_);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).split(u'\n') : QStringList();
    }

private:
    void restore()
    {
        if (saved_ < 0)
            return;
        std::fflush(stderr);
        ::dup2(saved_, STDERR_FILENO);
        ::close(std::exchange(saved_, -1));
    }

    QString path_;
    int saved_;
};

TEST(WaylandObjects, EveryObjectTheSessionMadeIsDestroyedOnceWhenItGoes)
{
    const NativeField field;
    wlCopy(QStringLiteral("架空の後片付けの写し"));

    TempFolder folder;
    CapturedErrors errors(folder.file(QStringLiteral("wayland.log")));
    qputenv("WAYLAND_DEBUG", "client");
    {
        WaylandSession session;
        ASSERT_FALSE(session.clipboard().offered().types.isEmpty()) << "the copy was not seen";
        // Events are not dispatched from here on: the first source of ours is
        // replaced before the compositor's word that it was cancelled is read.
        session.clipboard().offer({QStringLiteral("text/plain")});
        session.clipboard().offer({QStringLiteral("text/plain")});
        session.clipboard().offerPrimary({QStringLiteral("text/plain")});
    }
    qunsetenv("WAYLAND_DEBUG");

    // Newer libwayland writes "interface#id" where older writes "interface@id".
    static const QRegularExpression bound(
        QStringLiteral("wl_registry[@#]\\d+\\.bind\\(\\d+, \"(\\w+)\", \\d+, new id \\[unknown\\][@#](\\d+)\\)"));
    static const QRegularExpression made(QStringLiteral("new id (\\w+)[@#](\\d+)"));
    static const QRegularExpression destroyed(QStringLiteral("-> (\\w+)[@#](\\d+)\\.destroy\\(\\)"));
    QMap<QString, QString> live;  // interfaces by object id
    QSet<QString> madeOnce;
    QStringList twice;
    for (const QString& line : errors.lines()) {
        QRegularExpressionMatch match = bound.match(line);
        if (match.hasMatch() || (match = made.match(line)).hasMatch()) {
            live.insert(match.captured(2), match.captured(1));
            madeOnce.insert(match.captured(1));
        } else if ((match = destroyed.match(line)).hasMatch()) {
            if (live.value(match.captured(2)) != match.captured(1))
                twice.append(match.captured(0));
            live.remove(match.captured(2));
        }
    }
    for (const QString& interface : destroyable)
        ASSERT_TRUE(madeOnce.contains(interface)) << "the log shows no " << interface.toStdString();
    QStringList left;
    for (auto object = live.cbegin(); object != live.cend(); ++object) {
        if (destroyable.contains(*object))
            left.append(*object + u'@' + object.key());
    }
    EXPECT_TRUE(left.isEmpty()) << "never destroyed: " << left.join(u' ').toStdString();
    EXPECT_TRUE(twice.isEmpty()) << "destroyed without being made: " << twice.join(u' ').toStdString();
}

}  // namespace
