// A refused copy leaves one line in the recorder's log when that is enabled,
// naming why and never what the copy held; nothing at all otherwise.
#include "Sandbox.h"
#include "support/LogLines.h"

#include "capture/Watcher.h"
#include "platform/MemoryPasteboard.h"

#include <gtest/gtest.h>

namespace {

// The lines reading a copy made from app logs under the given logging rules.
QStringList linesReading(MemoryPasteboard& pb, const QString& app, const QString& rules)
{
    const LogLines log(rules);
    EXPECT_EQ(Watcher::read(pb, app, QStringLiteral("架空エディタ"), QStringList{QStringLiteral("org.keepassxc.KeePassXC")}),
        std::nullopt);
    return log.lines();
}

TEST(RefusalLog, OneLineWithoutTheTextOnlyWhenEnabled)
{
    Sandbox sandbox;
    const QString secret = QStringLiteral("correct-horse-battery-staple");
    const struct {
        const char* why;
        QString text;
        QString marker;
        QString app;
        QString line;
    } cases[] = {
        {"marked", secret, QStringLiteral("x-kde-passwordManagerHint"), QStringLiteral("org.example.Editor"),
            QStringLiteral("Refused a copy marked x-kde-passwordManagerHint")},
        {"ignored application", secret, {}, QStringLiteral("org.keepassxc.KeePassXC"),
            QStringLiteral("Refused a copy from the ignored application org.keepassxc.KeePassXC")},
        {"too long", secret.repeated(Watcher::maxText / secret.size() + 1), {}, QStringLiteral("org.example.Editor"),
            QStringLiteral("Refused a copy of 1000020 bytes of text, more than 1000000")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        MemoryPasteboard pb;
        pb.setString(c.text);
        if (!c.marker.isEmpty())
            pb.setData(QByteArray("secret"), c.marker);

        const QStringList lines = linesReading(pb, c.app, QStringLiteral("hanepo.capture.info=true"));
        EXPECT_EQ(lines, QStringList{c.line});
        EXPECT_FALSE(lines.join(QLatin1Char('\n')).contains(QStringLiteral("horse")));
        EXPECT_EQ(linesReading(pb, c.app, QString()), QStringList());
    }
}

}  // namespace
