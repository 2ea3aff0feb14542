#include "paste/PasteAlerts.h"

#include <QApplication>
#include <QMessageBox>

namespace {

// A tray application has no window in front: the alert raises itself and waits for OK.
void alert(const QString& message, const QString& informative, QMessageBox::Icon icon)
{
    QMessageBox box(icon, QStringLiteral("はねぽクリップ"), message, QMessageBox::Ok);
    box.setInformativeText(informative);
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    box.show();
    box.raise();
    box.activateWindow();
    box.exec();
}

}  // namespace

namespace PasteAlerts {

void showNeedsKeyboard()
{
    alert(QStringLiteral("直接貼るには X11 のセッションが要ります"),
        QStringLiteral("ほかのアプリにキー入力を送るには、XTEST 拡張のある X11 ディスプレイで動かす必要があります。"
                       "それまでは、クリップはクリップボードに置くだけになるので、手で貼り付けてください。"),
        QMessageBox::Information);
}

void showStackCannotStart()
{
    alert(QStringLiteral("順番に貼るを始められません"),
        QStringLiteral("ほかのアプリが Ctrl+V を押さえているため、キーを見張れません。"
                       "そのアプリを閉じてから、もう一度お試しください。"), QMessageBox::Warning);
}

}  // namespace PasteAlerts
