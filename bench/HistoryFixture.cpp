/*
 * Generates clip lists from index arithmetic and a seeded random generator, and stores such a list
 * as a document with optional image files. The index decides each clip's kind, date and title,
 * while the generator picks its application and words. The two functions meet in the image name:
 * the first derives it from the clip's id, and the second saves the PNG under that same name.
 */
#include "HistoryFixture.h"

#include "store/Document.h"
#include "store/PrivateFile.h"

#include <QBuffer>
#include <QColor>
#include <QDir>
#include <QImage>
#include <QRandomGenerator>

namespace {

const QStringList words = {
    QStringLiteral("report"), QStringLiteral("meeting"), QStringLiteral("invoice"), QStringLiteral("draft"),
    QStringLiteral("schedule"), QStringLiteral("budget"), QStringLiteral("release"), QStringLiteral("review"),
    QStringLiteral("会議"), QStringLiteral("資料"), QStringLiteral("架空"), QStringLiteral("予定"),
    QStringLiteral("確認"), QStringLiteral("お願いします"), QStringLiteral("Café"), QStringLiteral("2024"),
    QStringLiteral("customer"), QStringLiteral("deploy"), QStringLiteral("feature"), QStringLiteral("の件"),
};
const QStringList apps = {
    QStringLiteral("org.gnome.TextEditor"), QStringLiteral("firefox"), QStringLiteral("org.gnome.Terminal"),
    QStringLiteral("code"), QStringLiteral("org.gnome.Nautilus"),
};
// Parallel to apps: one random index reads both lists, so they must keep the same length and
// order.
const QStringList appNames = {
    QStringLiteral("テキストエディター"), QStringLiteral("Firefox"), QStringLiteral("Terminal"),
    QStringLiteral("Visual Editor"), QStringLiteral("Files"),
};

}  // namespace

namespace HistoryFixture {

QList<Clip> clips(int count, int imageEvery, int textWords)
{
    // The fixed seed repeats the same texts and applications for the same arguments; the ids still
    // differ on each run.
    QRandomGenerator random(20261216);
    QList<Clip> result;
    result.reserve(count);
    for (int i = 0; i < count; ++i) {
        Clip clip;
        clip.id = QUuid::createUuid();
        clip.date = 788000000.0 - i * 37.5;
        const int app = int(random.bounded(apps.size()));
        clip.app = apps[app];
        clip.appName = appNames[app];
        // The first match wins, so index 411, which fits both the link test (411 % 17 = 3) and the
        // file test (411 % 29 = 5), becomes a link.
        if (imageEvery > 0 && i % imageEvery == 0) {
            clip.kind = Kind::image;
            clip.sig = QStringLiteral("img:%1").arg(i, 64, 10, QLatin1Char('0'));
            clip.image = uuidText(clip.id) + QStringLiteral(".png");
            clip.width = 1200;
            clip.height = 800;
        } else if (i % 17 == 3) {
            clip.kind = Kind::link;
            clip.text = QStringLiteral("https://example.com/%1/%2?q=%3").arg(words[i % words.size()]).arg(i).arg(random.bounded(100000));
        } else if (i % 29 == 5) {
            clip.kind = Kind::file;
            clip.text = QStringLiteral("/home/user/Documents/%1-%2.pdf\n/home/user/Pictures/%3.png").arg(words[i % words.size()]).arg(i).arg(i);
        } else {
            const int length = textWords > 0 ? textWords : 5 + int(random.bounded(40));
            QStringList sentence;
            for (int w = 0; w < length; ++w)
                sentence << words[random.bounded(words.size())];
            // The index as an extra last word keeps texts distinct even when the random words
            // coincide; textWords = 3 thus gives four words.
            sentence << QString::number(i);
            clip.text = sentence.join(QLatin1Char(' '));
        }
        // Runs after the branches because it is built from the text they set; image clips already
        // have theirs from the index.
        if (clip.kind != Kind::image)
            clip.sig = clip.kind == Kind::file ? QStringLiteral("file:") + clip.text.toString() : clip.text;
        if (i % 50 == 7)
            clip.title = QStringLiteral("名前 %1").arg(i);
        result.append(clip);
    }
    return result;
}

void write(const QString& folder, const QList<Clip>& clips, bool writeImages)
{
    // Creates the folder and its images subfolder in one call, before anything is written to
    // either.
    QDir().mkpath(folder + QStringLiteral("/images"));
    PrivateFile::write(DocumentCodec::encode(clips, {}), folder + QStringLiteral("/clips.json"));
    if (!writeImages)
        return;
    for (const Clip& clip : clips) {
        if (!clip.image)
            continue;
        QImage image(int(*clip.width), int(*clip.height), QImage::Format_RGB32);
        // The remainder keeps the hue within 0 to 359, the range QColor accepts.
        image.fill(QColor::fromHsv(int(qHash(clip.id) % 360), 120, 200));
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        PrivateFile::write(png, folder + QStringLiteral("/images/") + *clip.image);
    }
}

}  // namespace HistoryFixture
