/*
 * A frameless tool window whose colours, font and layout are settled once in the constructor, so a
 * later palette change does not reach an existing badge. After that each call to update rewrites
 * the label, places the window again and shows it, or hides it when the mode is off. Painting only
 * fills the background; the icon and label are child widgets that draw themselves on top. The
 * opaque-window setting is read both at construction and at each paint, so it has to be settled
 * before the badge is made.
 */
#include "paste/StackBadge.h"

#include "platform/AllDesktops.h"
#include "platform/Compositing.h"
#include "platform/Symbols.h"
#include "store/Palette.h"

#include <QCursor>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScreen>

namespace {

constexpr QSize badgeSize(120, 40);
constexpr int cornerRadius = 20;
constexpr int topGap = 12;
constexpr int symbolSize = 14;

QScreen* screenUnderPointer()
{
    // No screen is found when the pointer lies in a gap between monitors, hence the fallbacks;
    // null is returned only when there are no screens at all.
    if (QScreen* screen = QGuiApplication::screenAt(QCursor::pos()))
        return screen;
    if (QScreen* screen = QGuiApplication::primaryScreen())
        return screen;
    const QList<QScreen*> screens = QGuiApplication::screens();
    return screens.isEmpty() ? nullptr : screens.first();
}

}  // namespace

// Kept away from the window manager: a window manager that wraps it in a frame
// of its own would catch the clicks the badge lets through.
StackBadge::StackBadge(QWidget* parent)
    : QWidget(parent,
          Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus
              | Qt::WindowTransparentForInput | Qt::X11BypassWindowManagerHint)
    , label_(new QLabel(this))
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    // Qt needs this attribute before the native window exists, so it cannot wait until the first
    // showing.
    if (!opaqueWindows())
        setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(badgeSize);

    const bool dark = Palette::isDark(QGuiApplication::palette());
    background_ = Palette::ink().resolve(dark);
    const QColor paper = Palette::paper().resolve(dark);

    auto* icon = new QLabel(this);
    icon->setPixmap(Symbols::pixmap(QStringLiteral("list.number"), symbolSize, paper, devicePixelRatioF()));
    icon->setAccessibleName(tr("順番に貼る"));

    QFont font = QGuiApplication::font();
    font.setPixelSize(15);
    font.setWeight(QFont::DemiBold);
    label_->setFont(font);
    QPalette textPalette = label_->palette();
    textPalette.setColor(QPalette::WindowText, paper);
    label_->setPalette(textPalette);
    label_->setTextInteractionFlags(Qt::NoTextInteraction);

    auto* row = new QHBoxLayout(this);
    // The right margin comes to 120 - 16 - 100 = 4, which leaves 100 pixels for icon, spacing and
    // label; widening the badge widens this margin, not the label.
    row->setContentsMargins(16, 8, badgeSize.width() - 16 - 100, 8);
    row->setSpacing(8);
    row->addWidget(icon);
    row->addWidget(label_, 1);
}

void StackBadge::update(bool on, qsizetype pasted, qsizetype total)
{
    if (!on) {
        hide();
        return;
    }
    label_->setText(QStringLiteral("%1 / %2").arg(pasted).arg(total));
    if (QScreen* screen = screenUnderPointer()) {
        const QRect visible = screen->availableGeometry();
        // Centred by hand: on an available area starting at 0 and 1920 wide, x is 0 + 960 - 60 =
        // 900.
        move(visible.left() + visible.width() / 2 - badgeSize.width() / 2, visible.top() + topGap);
    }
    if (!isVisible())
        showOnAllDesktops(*this);
    show();
    raise();
}

QString StackBadge::text() const
{
    return label_->text();
}

void StackBadge::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(background_);
    // A radius of 20 is half the height and gives round ends. Opaque windows have nothing to show
    // through the corners, so the fill must reach them.
    const qreal radius = opaqueWindows() ? 0 : cornerRadius;
    painter.drawRoundedRect(rect(), radius, radius);
}
