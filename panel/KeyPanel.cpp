#include "panel/KeyPanel.h"

#include "platform/Compositing.h"
#include "platform/Language.h"

#include <QEvent>

KeyPanel::KeyPanel() : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    // The rounded background is drawn by the content; the corners stay clear.
    if (!opaqueWindows())
        setAttribute(Qt::WA_TranslucentBackground);
    setWindowTitle(Language::displayName());
    resize(1200, 292);
}

void KeyPanel::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange && onAppearanceChange)
        onAppearanceChange();
}
