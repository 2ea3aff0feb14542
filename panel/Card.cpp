#include "panel/Card.h"

#include "panel/Appearance.h"
#include "platform/Fonts.h"
#include "platform/Symbols.h"
#include "platform/Workspace.h"

#include <QApplication>
#include <QCache>
#include <QDrag>
#include <QHash>
#include <QHelpEvent>
#include <QImageReader>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>
#include <QUrl>

namespace {

constexpr int thumbSide = 480;
const QRect kindIconRect(11, 9, 16, 16);
const QRect titleRect(31, 8, 132, 17);
const QRect appIconRect(168, 7, 18, 18);

// Thumbnails by file path, shared by every card; cost in kilobytes.
QCache<QString, QImage>& thumbs()
{
    static QCache<QString, QImage> cache(96 * 1024);
    return cache;
}

// Application icons by id; a null pixmap marks an application that is not installed.
QHash<QString, QPixmap>& appIcons()
{
    static QHash<QString, QPixmap> icons;
    return icons;
}

struct Fonts13 {
    QFont title = Fonts::ui(12, QFont::DemiBold);
    QFont kindName = Fonts::ui(12);
    QFont small = Fonts::ui(11);
    QFont number = Fonts::ui(11, QFont::Medium);
    QFont body = Fonts::ui(13);
    QFont host = Fonts::ui(14, QFont::DemiBold);
};

const Fonts13& fonts()
{
    static const Fonts13 set;
    return set;
}

}  // namespace

Card::Card(Workspace& workspace, QWidget* parent) : QWidget(parent), workspace(workspace)
{
    resize(196, 210);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

Card::~Card() = default;

void Card::setClip(const Clip& clip, const std::optional<QString>& image, std::optional<int> number,
    std::optional<QColor> boardColor, double now)
{
    clip_ = clip;
    face_ = CardFace::of(clip, number, now);
    imagePath = image;
    boardColor_ = boardColor;
    bodyLayout.reset();
    preview.reset();
    appIcon_.reset();
    setToolTip(face_.toolTip);
    setAccessibleName(face_.title);
    update();
}

void Card::setSelected(bool selected)
{
    if (selected == selected_)
        return;
    selected_ = selected;
    update();
}

QRect Card::bodyRect() const
{
    return QRect(12, 32, width() - 24, height() - 60);
}

std::optional<QImage> Card::thumb(const QString& path)
{
    if (const QImage* hit = thumbs().object(path))
        return *hit;
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QSize full = reader.size();
    // Without a size up front the image could only be shrunk after decoding it whole.
    if (!full.isValid() || full.isEmpty())
        return std::nullopt;
    if (full.width() > thumbSide || full.height() > thumbSide)
        reader.setScaledSize(full.scaled(thumbSide, thumbSide, Qt::KeepAspectRatio));
    QImage image = reader.read();
    if (image.isNull())
        return std::nullopt;
    // Orientation is applied after scaling, so rotated pictures stay within bounds too.
    if (image.width() > thumbSide || image.height() > thumbSide)
        image = image.scaled(thumbSide, thumbSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    thumbs().insert(path, new QImage(image), qMax<qsizetype>(1, image.sizeInBytes() / 1024));
    return image;
}

void Card::forgetAppIcons()
{
    appIcons().clear();
}

const QPixmap& Card::appIcon()
{
    if (appIcon_)
        return *appIcon_;
    appIcon_ = QPixmap();
    if (!clip_.app || clip_.app->isEmpty())
        return *appIcon_;
    const QString& id = *clip_.app;
    auto found = appIcons().find(id);
    if (found == appIcons().end()) {
        const QPixmap icon = workspace.isInstalled(id)
            ? workspace.icon(id).pixmap(appIconRect.size(), devicePixelRatioF())
            : QPixmap();
        found = appIcons().insert(id, icon);
    }
    appIcon_ = *found;
    return *appIcon_;
}

void Card::resizeEvent(QResizeEvent* event)
{
    bodyLayout.reset();
    preview.reset();
    QWidget::resizeEvent(event);
}

void Card::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal borderWidth = selected_ ? 2 : 1;
    const qreal inset = borderWidth / 2;
    painter.setPen(QPen(Appearance::color(*this, selected_ ? Palette::accent() : Palette::line()), borderWidth));
    painter.setBrush(Appearance::color(*this, selected_ ? Palette::accentWash() : Palette::surface()));
    painter.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), 11, 11);

    const qreal ratio = devicePixelRatioF();
    const QColor kindTint = boardColor_ ? *boardColor_ : Appearance::color(*this, Palette::inkMid());
    painter.drawPixmap(kindIconRect.topLeft(), Symbols::pixmap(face_.symbol, kindIconRect.width(), kindTint, ratio));

    painter.setFont(face_.named ? fonts().title : fonts().kindName);
    painter.setPen(Appearance::color(*this, face_.named ? Palette::ink() : Palette::sub()));
    painter.drawText(titleRect, Qt::AlignLeft | Qt::AlignVCenter,
        painter.fontMetrics().elidedText(face_.title, Qt::ElideRight, titleRect.width()));

    if (const QPixmap& icon = appIcon(); !icon.isNull())
        painter.drawPixmap(appIconRect, icon);

    const int w = width();
    const int h = height();
    painter.setFont(fonts().small);
    painter.setPen(Appearance::color(*this, Palette::sub()));
    painter.drawText(QRect(12, h - 23, w / 2, 15), Qt::AlignLeft | Qt::AlignVCenter, face_.when);
    if (!face_.number.isEmpty()) {
        painter.setFont(fonts().number);
        painter.drawText(QRect(w / 2, h - 23, w / 2 - 12, 15), Qt::AlignRight | Qt::AlignVCenter, face_.number);
    }

    const QRect body = bodyRect();
    switch (clip_.kind) {
    case Kind::text: paintText(painter, body); break;
    case Kind::link: paintLink(painter, body); break;
    case Kind::image: paintImage(painter, body); break;
    case Kind::file: paintFile(painter, body); break;
    }
}

void Card::wrap(QTextLayout& layout, int width, int height)
{
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal y = 0;
    while (y < height) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();
}

void Card::paintText(QPainter& painter, const QRect& body)
{
    if (!bodyLayout) {
        bodyLayout = std::make_unique<QTextLayout>(face_.text, fonts().body);
        wrap(*bodyLayout, body.width(), body.height());
    }
    painter.save();
    painter.setClipRect(body);
    painter.setPen(Appearance::color(*this, Palette::ink()));
    bodyLayout->draw(&painter, body.topLeft());
    painter.restore();
}

void Card::paintLink(QPainter& painter, const QRect& body)
{
    const QFontMetrics hostMetrics(fonts().host);
    const int hostHeight = hostMetrics.height();
    if (!bodyLayout) {
        bodyLayout = std::make_unique<QTextLayout>(face_.text, fonts().small);
        wrap(*bodyLayout, body.width(), body.height() - hostHeight - 4);
    }
    painter.save();
    painter.setClipRect(body);
    painter.setFont(fonts().host);
    painter.setPen(Appearance::color(*this, Palette::ink()));
    painter.drawText(QRect(body.x(), body.y(), body.width(), hostHeight), Qt::AlignLeft | Qt::AlignVCenter,
        hostMetrics.elidedText(face_.host, Qt::ElideRight, body.width()));
    painter.setPen(Appearance::color(*this, Palette::accent()));
    bodyLayout->draw(&painter, QPointF(body.x(), body.y() + hostHeight + 4));
    painter.restore();
}

void Card::paintImage(QPainter& painter, const QRect& body)
{
    QPainterPath rounded;
    rounded.addRoundedRect(QRectF(body), 6, 6);
    if (!preview) {
        preview = QPixmap();
        if (imagePath) {
            if (const std::optional<QImage> image = thumb(*imagePath)) {
                const qreal ratio = devicePixelRatioF();
                const QSize fitted = image->size().scaled(body.size() * ratio, Qt::KeepAspectRatio);
                preview = QPixmap::fromImage(image->scaled(fitted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
                preview->setDevicePixelRatio(ratio);
            }
        }
    }
    painter.save();
    painter.setClipPath(rounded);
    if (preview->isNull()) {
        // The empty, rounded area of a picture that cannot be shown.
        painter.fillRect(body, Appearance::color(*this, Palette::surface2()));
    } else {
        const QSizeF shown = preview->deviceIndependentSize();
        const QPointF at(body.x() + (body.width() - shown.width()) / 2, body.y() + (body.height() - shown.height()) / 2);
        painter.drawPixmap(at, *preview);
    }
    painter.restore();
}

void Card::paintFile(QPainter& painter, const QRect& body)
{
    constexpr int iconSide = 56;
    constexpr int spacing = 6;
    const QFontMetrics nameMetrics(fonts().body);
    const QFontMetrics moreMetrics(fonts().small);
    if (!bodyLayout) {
        // Two lines at most; a longer name loses its middle.
        QString name = face_.text;
        QTextLayout probe(name, fonts().body);
        wrap(probe, body.width(), 3 * nameMetrics.height());
        if (probe.lineCount() > 2)
            name = nameMetrics.elidedText(name, Qt::ElideMiddle, 2 * body.width() - 3 * nameMetrics.averageCharWidth());
        bodyLayout = std::make_unique<QTextLayout>(name, fonts().body);
        QTextOption centred;
        centred.setAlignment(Qt::AlignHCenter);
        centred.setWrapMode(QTextOption::WrapAnywhere);
        bodyLayout->setTextOption(centred);
        bodyLayout->beginLayout();
        qreal y = 0;
        for (int i = 0; i < 2; ++i) {
            QTextLine line = bodyLayout->createLine();
            if (!line.isValid())
                break;
            line.setLineWidth(body.width());
            line.setPosition(QPointF(0, y));
            y += line.height();
        }
        bodyLayout->endLayout();
    }
    const int nameHeight = qCeil(bodyLayout->boundingRect().height());
    int total = iconSide + spacing + nameHeight;
    if (!face_.more.isEmpty())
        total += spacing + moreMetrics.height();
    total = qMin(total, body.height());
    int y = body.y() + (body.height() - total) / 2;

    painter.save();
    painter.setClipRect(body);
    const QIcon icon = Symbols::fileIcon(face_.filePath);
    icon.paint(&painter, QRect(body.x() + (body.width() - iconSide) / 2, y, iconSide, iconSide));
    y += iconSide + spacing;
    painter.setPen(Appearance::color(*this, Palette::ink()));
    bodyLayout->draw(&painter, QPointF(body.x(), y));
    y += nameHeight + spacing;
    if (!face_.more.isEmpty()) {
        painter.setFont(fonts().small);
        painter.setPen(Appearance::color(*this, Palette::sub()));
        painter.drawText(QRect(body.x(), y, body.width(), moreMetrics.height()), Qt::AlignHCenter, face_.more);
    }
    painter.restore();
}

bool Card::event(QEvent* event)
{
    if (event->type() != QEvent::ToolTip)
        return QWidget::event(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    QString tip = face_.toolTip;
    QRect area = rect();
    if (appIconRect.contains(help->pos()) && !appIcon().isNull()) {
        tip = clip_.appName.value_or(QString());
        area = appIconRect;
    } else if (clip_.kind == Kind::image && bodyRect().contains(help->pos())) {
        tip = face_.pixelSize;
        area = bodyRect();
    }
    if (tip.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(help->globalPos(), tip, this, area);
    return true;
}

void Card::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        pressedAt = event->position().toPoint();
        if (onClick)
            onClick(1);
    } else if (event->button() == Qt::RightButton) {
        if (onMenu)
            onMenu(event->globalPosition().toPoint());
    }
}

void Card::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && onClick)
        onClick(2);
}

void Card::mouseMoveEvent(QMouseEvent* event)
{
    if (!pressedAt || !(event->buttons() & Qt::LeftButton))
        return;
    if ((event->position().toPoint() - *pressedAt).manhattanLength() < QApplication::startDragDistance())
        return;
    startDrag();
    pressedAt.reset();
}

void Card::startDrag()
{
    auto data = std::make_unique<QMimeData>();
    switch (clip_.kind) {
    case Kind::text:
    case Kind::link:
        data->setText(clip_.text);
        break;
    case Kind::image: {
        const std::optional<QImage> image = imagePath ? thumb(*imagePath) : std::nullopt;
        if (!image)
            return;
        data->setImageData(*image);
        break;
    }
    case Kind::file: {
        const QStringList files = clip_.files();
        if (files.isEmpty())
            return;
        data->setUrls({QUrl::fromLocalFile(files.first())});
        break;
    }
    }
    auto* drag = new QDrag(this);
    drag->setMimeData(data.release());
    drag->setPixmap(grab());
    drag->setHotSpot(*pressedAt);
    drag->exec(Qt::CopyAction);
}
