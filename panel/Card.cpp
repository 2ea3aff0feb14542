// Card: the clip it shows, application icons, tool tips, clicks and
// dragging out.
#include "panel/Card.h"

#include "panel/Thumbnails.h"
#include "platform/Representation.h"
#include "platform/Workspace.h"

#include <QAccessible>
#include <QApplication>
#include <QDrag>
#include <QHash>
#include <QHelpEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QToolTip>
#include <QUrl>

namespace {

// Application icons by id; a null pixmap marks an application that is not installed.
QHash<QString, QPixmap>& appIcons()
{
    static QHash<QString, QPixmap> icons;
    return icons;
}

}  // namespace

Card::Card(Workspace& workspace, Thumbnails& thumbnails, QWidget* parent)
    : QWidget(parent), workspace(workspace), thumbnails(thumbnails)
{
    resize(196, 210);
    // Every card hears of every decoded picture and picks out its own by path. A null image still
    // gives a preview, a null pixmap, so a picture that cannot be shown is not requested again at
    // each paint.
    connect(&thumbnails, &Thumbnails::decoded, this, [this](const QString& path, const QImage& image) {
        if (preview || imagePath != path)
            return;
        preview = fitted(image);
        update();
    });
}

Card::~Card() = default;

// Refilling must drop everything derived from the old clip: the laid-out text, the fitted picture
// and the icon. The next paint makes them anew. Selection and focus stay as they were.
void Card::setClip(const Clip& clip, const std::optional<QString>& image, std::optional<int> number,
    std::optional<QColor> boardColor, double now, const QString& query)
{
    clip_ = clip;
    face_ = CardFace::of(clip, number, now, query);
    imagePath = image;
    boardColor_ = boardColor;
    bodyLayout.reset();
    preview.reset();
    appIcon_.reset();
    // Rich text makes the tool tip wrap at the toolkit's width instead of
    // running off the screen in one line; pre-wrap keeps the clip's own breaks.
    setToolTip(face_.toolTip.isEmpty() ? QString()
                                       : QStringLiteral("<p style=\"white-space:pre-wrap\">%1</p>").arg(face_.toolTip.toHtmlEscaped()));
    update();
}

void Card::setSelected(bool selected)
{
    // Without this check a screen reader would be told of a selection change that did not happen.
    if (selected == selected_)
        return;
    selected_ = selected;
    if (QAccessible::isActive()) {
        QAccessibleEvent event(this, selected ? QAccessible::SelectionAdd : QAccessible::SelectionRemove);
        QAccessible::updateAccessibility(&event);
    }
    update();
}

void Card::setFocusShown(bool shown)
{
    if (shown == focusShown)
        return;
    focusShown = shown;
    update();
}

QRect Card::bodyRect() const
{
    // Leaves 12 at each side, 32 above for the header and 28 below for the footer: a card of 196
    // by 210 has a body of 172 by 150.
    return QRect(12, 32, width() - 24, height() - 60);
}

void Card::forgetAppIcons()
{
    // A card that already holds its icon keeps it until its next setClip().
    appIcons().clear();
}

const QPixmap& Card::appIcon()
{
    if (appIcon_)
        return *appIcon_;
    // Set before the lookup, so that a clip without an application also counts as looked up.
    appIcon_ = QPixmap();
    if (!clip_.app || clip_.app->isEmpty())
        return *appIcon_;
    const QString& id = *clip_.app;
    auto found = appIcons().find(id);
    if (found == appIcons().end()) {
        // The null pixmap is stored too, which spares asking again about a missing application
        // until forgetAppIcons().
        const QPixmap icon = workspace.isInstalled(id)
            ? workspace.icon(id).pixmap(appIconRect.size(), devicePixelRatioF())
            : QPixmap();
        found = appIcons().insert(id, icon);
    }
    appIcon_ = *found;
    return *appIcon_;
}

QRect Card::markRect()
{
    // As large as the kind icon and level with it.
    QRect mark = kindIconRect;
    // Without an icon the mark is centred in the icon's place, from x 169 to 184. With one it ends
    // 4 before the icon's left edge of 168, so it spans 149 to 164.
    if (appIcon().isNull())
        mark.moveCenter(QPoint(appIconRect.center().x(), kindIconRect.center().y()));
    else
        mark.moveRight(appIconRect.left() - 4);
    return mark;
}

void Card::resizeEvent(QResizeEvent* event)
{
    // Both were measured for the old body size.
    bodyLayout.reset();
    preview.reset();
    QWidget::resizeEvent(event);
}

bool Card::event(QEvent* event)
{
    if (event->type() != QEvent::ToolTip)
        return QWidget::event(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    QString tip = face_.toolTip;
    QRect area = rect();
    // The small areas are tried before the body, and the card's own text is the fallback. The area
    // handed to showText() makes the tip vanish when the pointer leaves it, so the next part can
    // show its own.
    if (appIconRect.contains(help->pos()) && !appIcon().isNull()) {
        tip = clip_.appName.value_or(QString());
        area = appIconRect;
    } else if (!face_.selectedMark.isEmpty() && markRect().contains(help->pos())) {
        tip = face_.selectedMark;
        area = markRect();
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
    // Qt delivers the first press as usual, so a double click reports 1 and then 2.
    if (event->button() == Qt::LeftButton && onClick)
        onClick(2);
}

void Card::mouseMoveEvent(QMouseEvent* event)
{
    if (!pressedAt || !(event->buttons() & Qt::LeftButton))
        return;
    // Small movements during a click do not start a drag.
    if ((event->position().toPoint() - *pressedAt).manhattanLength() < QApplication::startDragDistance())
        return;
    startDrag();
    // Cleared only now because startDrag() takes the hot spot from it. Further moves of the same
    // press then do nothing, even if there was nothing to drag.
    pressedAt.reset();
}

std::unique_ptr<QMimeData> Card::dragData() const
{
    auto data = std::make_unique<QMimeData>();
    switch (clip_.kind) {
    case Kind::text:
    case Kind::link:
        data->setText(clip_.text.toString());
        break;
    case Kind::image: {
        const std::optional<QImage> image = imagePath ? thumbnails.now(*imagePath) : std::nullopt;
        if (!image)
            return nullptr;
        data->setImageData(*image);
        break;
    }
    case Kind::file: {
        // Only the first file goes, as the card shows it.
        const QStringList files = clip_.files();
        if (files.isEmpty())
            return nullptr;
        data->setUrls({Representation::fileUrl(files.first())});
        break;
    }
    }
    return data;
}

void Card::startDrag()
{
    std::unique_ptr<QMimeData> data = dragData();
    if (!data)
        return;
    // Not deleted here: Qt disposes of the drag object itself, and setMimeData() takes over the
    // data, hence the release().
    auto* drag = new QDrag(this);
    drag->setMimeData(data.release());
    drag->setPixmap(grab());
    // The pixmap is the card itself, so the press position fits it unchanged and the card stays
    // under the pointer where it was gripped.
    drag->setHotSpot(*pressedAt);
    drag->exec(Qt::CopyAction);
}
