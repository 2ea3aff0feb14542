// A refused copy leaves one line in the recorder's log when that is enabled,
// naming why and never what the copy held; nothing at all otherwise.
#include "Sandbox.h"

#include "capture/Watcher.h"
#include "platform/MemoryPasteboard.h"

#include <QLoggingCategory>

#include <gtest/gtest.h>

namespace {

QStringList printed;

void keep(QtMsgType, const QMessageLogContext&, const QString& message)
{
    printed.append(message);
}

// The lines reading a copy made from app prints under the given logging rules.
QStringList linesReading(MemoryPasteboard& pb, const QString& app, const QString& rules)
{
    QLoggingCategory::setFilterRules(rules);
    printed.clear();
    const QtMessageHandler previous = qInstallMessageHandler(keep);
    EXPECT_EQ(Watcher::read(pb, app, QStringLiteral("架空エディタ"), QStringList{QStringLiteral("org.keepassxc.KeePassXC")}),
        std::nullopt);
    qInstallMessageHandler(previous);
    QLoggingCategory::setFilterRules(QString());
    return printed;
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

        EXPECT_EQ(linesReading(pb, c.app, QStringLiteral("hanepo.capture.info=true")), QStringList{c.line});
        EXPECT_FALSE(printed.join(QLatin1Char('\n')).contains(QStringLiteral("horse")));
        EXPECT_EQ(linesReading(pb, c.app, QString()), QStringList());
    }
}

}  // namespace
