// The default hot keys and their rules, and the icons drawn in code.
#include "selfcheck/Checks.h"

#include "icon/AppIcon.h"
#include "keys/Shortcuts.h"
#include "selfcheck/SelfTest.h"

namespace {

// An action without keys gives an empty string, so comparing it with an expected combination fails
// instead of reading an empty optional.
QString shown(quint32 action)
{
    const std::optional<KeyCombo> combo = Shortcuts::combo(action);
    return combo ? combo->display() : QString();
}

// A tray image the desktop can tint: one ink, the shape in the alpha alone.
bool isTemplate(const QImage& image)
{
    // Straight alpha keeps the colour apart from the coverage, so a half-transparent edge pixel
    // compares equal to a solid one of the same ink.
    const QImage pixels = image.convertToFormat(QImage::Format_ARGB32);
    std::optional<QRgb> ink;
    bool clear = false;
    for (int y = 0; y < pixels.height(); ++y) {
        for (int x = 0; x < pixels.width(); ++x) {
            const QRgb pixel = pixels.pixel(x, y);
            if (qAlpha(pixel) == 0) {
                clear = true;
                // The colour of a fully transparent pixel is not visible, so it does not count as
                // a second ink.
                continue;
            }
            if (!ink)
                ink = pixel & RGB_MASK;
            if ((pixel & RGB_MASK) != *ink)
                return false;
        }
    }
    // Both are needed: a blank image has no ink, and a completely filled one has no clear pixel to
    // give it a shape.
    return ink && clear;
}

}  // namespace

void Checks::shortcuts(Scenario&)
{
    SelfTest::check(shown(1) == QStringLiteral("Ctrl+Alt+V") && shown(2) == QStringLiteral("Ctrl+Alt+C"),
        QStringLiteral("既定のキー（Ctrl+Alt+V 開く・Ctrl+Alt+C 順番に貼る）"));

    // Gives action 2 the keys of action 1. Afterwards action 1 must have none and action 2 must
    // show Ctrl+Alt+V.
    Shortcuts::set(2, Shortcuts::combo(1));
    SelfTest::check(!Shortcuts::combo(1) && shown(2) == QStringLiteral("Ctrl+Alt+V"),
        QStringLiteral("同じキーを2つに付けると古いほうはなし"));

    // The bindings are shared state, so the swap is undone before anything else reads them.
    Shortcuts::resetAll();
    SelfTest::check(!KeyCombo::from(9, 0, QStringLiteral("v")), QStringLiteral("Ctrl・Super・Alt のないキーは付けられない"));
}

void Checks::icons(Scenario&)
{
    // The size only rules out a missing or nearly empty PNG; what the large icon shows is not
    // compared.
    SelfTest::check(AppIcon::png(64).size() > 500 && isTemplate(AppIcon::menuImage()), QStringLiteral("アイコンを描ける"));
}
