/*
 * Both notices hand their translated texts to one helper, which blocks in a nested event loop
 * until the box is closed. Timers and other events still run meanwhile, so the caller's state can
 * change before the call returns.
 */
#include "paste/PasteAlerts.h"

#include "platform/Language.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMessageBox>

namespace {

// A tray application has no window in front: the alert raises itself and waits for OK.
void alert(const QString& message, const QString& informative, QMessageBox::Icon icon)
{
    QMessageBox box(icon, Language::displayName(), message, QMessageBox::Ok);
    box.setInformativeText(informative);
    // Set before show(), since changing window flags hides a widget that is already visible.
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    // Shown ahead of exec() because raising and activating need a visible window.
    box.show();
    box.raise();
    box.activateWindow();
    box.exec();
}

}  // namespace

namespace PasteAlerts {

void showNeedsKeyboard()
{
    alert(QCoreApplication::translate("PasteAlerts", "直接貼るには X11 のセッションが要ります"),
        QCoreApplication::translate("PasteAlerts",
            "ほかのアプリにキー入力を送るには、XTEST 拡張のある X11 ディスプレイで動かす必要があります。"
            "それまでは、クリップはクリップボードに置くだけになるので、手で貼り付けてください。"),
        QMessageBox::Information);
}

void showStackCannotStart()
{
    alert(QCoreApplication::translate("PasteAlerts", "順番に貼るを始められません"),
        QCoreApplication::translate("PasteAlerts",
            "ほかのアプリが Ctrl+V を押さえているため、キーを見張れません。"
            "そのアプリを閉じてから、もう一度お試しください。"), QMessageBox::Warning);
}

}  // namespace PasteAlerts
