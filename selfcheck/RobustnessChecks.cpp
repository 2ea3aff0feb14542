// What must hold when things go wrong: a missing image, an oversized copy, the
// copy right after an ignored application, a damaged history and stray files.
#include "selfcheck/Checks.h"

#include "selfcheck/Scenario.h"
#include "selfcheck/SelfTest.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace {

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

}  // namespace

void Checks::robustness(Scenario& s)
{
    const QString kept = QStringLiteral("架空の残すべき文字");
    s.pb().clearContents();
    s.pb().setString(kept);
    Clip missing;
    missing.id = QUuid::createUuid();
    missing.kind = Kind::image;
    missing.image = QStringLiteral("無いファイル.png");
    const bool written = s.paster.write(missing, PasteMode::normal());
    SelfTest::check(!written && s.pb().string() == kept, QStringLiteral("画像が見つからないときはクリップボードをそのまま"));

    const qsizetype n = s.count();
    s.copy(QString(Watcher::maxText / 3 + 10, QChar(u'架')));
    SelfTest::check(s.count() == n, QStringLiteral("大きすぎる文字は記録しない"));

    const QString justAfter = QStringLiteral("架空の切り替え直後");
    s.copy(QStringLiteral("架空の切り替え前"), {}, Scenario::passwordManager());
    s.copy(justAfter);
    const QList<Clip> history = s.history();
    SelfTest::check(
        std::none_of(history.cbegin(), history.cend(), [&](const Clip& clip) { return clip.text == justAfter; }),
        QStringLiteral("記録しないアプリから切り替えた直後のコピーは記録しない"));

    s.copy(QStringLiteral("架空の少しあと"));
    SelfTest::check(s.newest() && s.newest()->text == QStringLiteral("架空の少しあと"), QStringLiteral("その次からは記録する"));

    // A damaged history in a folder of its own.
    QDir bad(QDir::tempPath() + QStringLiteral("/hanepo-clip-bad-") + QString::number(QCoreApplication::applicationPid()));
    bad.removeRecursively();
    bad.mkpath(QStringLiteral("images"));
    writeFile(bad.filePath(QStringLiteral("clips.json")), QStringLiteral("{壊れた").toUtf8());
    writeFile(bad.filePath(QStringLiteral("images/残り.png")), "x");
    {
        const Store damaged(bad.path());
        const QStringList names = bad.entryList(QDir::Files);
        const bool movedAside = std::any_of(names.cbegin(), names.cend(),
            [](const QString& name) { return name.startsWith(QLatin1String("clips.corrupt-")); });
        SelfTest::check(damaged.loadFailed() && movedAside && !names.contains(QStringLiteral("clips.json")),
            QStringLiteral("壊れた履歴はよけて残す"));
    }
    SelfTest::check(QFile::exists(bad.filePath(QStringLiteral("images/残り.png"))),
        QStringLiteral("読めなかったときは画像も消さない"));
    bad.removeRecursively();

    // Named as the program names its own payloads: only those are ever removed.
    const QString stray = s.sandbox.path(QStringLiteral("images/") + uuidText(QUuid::createUuid()) + QStringLiteral(".png"));
    writeFile(stray, "x");
    {
        // Opening the history is when stray payload files go.
        const Store opened(s.sandbox.folder());
    }
    SelfTest::check(!QFile::exists(stray), QStringLiteral("どこからも指されていない画像は起動時に消す"));

    SelfTest::check(s.store().excludedFromBackup(), QStringLiteral("置き場はバックアップに入れない"));
}
