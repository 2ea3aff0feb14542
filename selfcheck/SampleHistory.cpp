/*
 * Fills a sandbox's store with sample clips by handing hand-built captures straight to Store::add,
 * so no pasteboard and no watcher takes part. The pinboard is made and the address clip is stored
 * first, because the pin at the end needs the ids that both calls return. The image clip's PNG is
 * encoded from picture(), and the file clip points into the sandbox's folder.
 */
#include "selfcheck/SampleHistory.h"

#include "platform/Representation.h"
#include "selfcheck/Sandbox.h"

#include <QFile>
#include <QPainter>

namespace {

Captured sample(Kind kind, const QString& text, const QString& app = {}, const QString& appName = {})
{
    Captured captured;
    captured.kind = kind;
    captured.text = text;
    // Without an app id both app fields keep their defaults, and a name passed alone is dropped.
    if (!app.isEmpty()) {
        captured.app = app;
        captured.appName = appName;
    }
    return captured;
}

}  // namespace

QImage SampleHistory::picture()
{
    QImage image(640, 400, QImage::Format_RGB32);
    image.fill(QColor::fromRgbF(0.88f, 0.90f, 0.92f));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgbF(0.69f, 0.44f, 0.15f));
    // The 200 × 200 box starts at (220, 100), so its centre is (320, 200), the middle of the
    // image.
    painter.drawEllipse(QRectF(220, 100, 200, 200));
    return image;
}

void SampleHistory::record(Sandbox& sandbox)
{
    Store& store = sandbox.store();
    const Board boilerplate = store.addBoard(QStringLiteral("定型文"));
    store.addBoard(QStringLiteral("仕事"));

    const QString estimate = sandbox.path(QStringLiteral("架空の見積もり.pdf"));
    // Left out when it cannot be written: the card shows a missing file the same way.
    QFile pdf(estimate);
    // Opening for writing creates the empty file; it goes away with the sandbox's folder.
    pdf.open(QIODevice::WriteOnly);
    pdf.close();

    Captured image = sample(Kind::image, QString());
    image.png = Representation::png(picture());
    // Stated by hand, so these two must follow any change of size in picture().
    image.width = 640;
    image.height = 400;

    const double now = Clock::now();
    // Ages are in seconds: 259'200 is three days, and further down 86'400 is one day and 7'200 two
    // hours.
    const Clip address = store.add(sample(Kind::text, QStringLiteral("〒000-0000 架空県架空市1-2-3")), now - 259'200);
    store.add(sample(Kind::text,
                  QStringLiteral("いつもお世話になっております。架空商事の見本です。資料は前日までにお送りします。")),
        now - 86'400);
    store.add(sample(Kind::file, estimate, QStringLiteral("org.gnome.Nautilus"), QStringLiteral("Files")), now - 7'200);
    store.add(image, now - 1'800);
    store.add(sample(Kind::link, QStringLiteral("https://lunch.example/menu/today"), QStringLiteral("firefox"),
                  QStringLiteral("Firefox")),
        now - 300);
    store.add(sample(Kind::text, QStringLiteral("会議は14時から第2会議室で"), QStringLiteral("org.gnome.TextEditor"),
                  QStringLiteral("テキストエディター")),
        now - 20);
    store.pin(address.id, boilerplate.id);
}
