#include "settings/PermissionHelp.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>

namespace PermissionHelp {

namespace {

constexpr int explanationWidth = 440;

QMessageBox* explain(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text,
    const QString& detail)
{
    // Owned by the parent while open, and gone once closed.
    auto* box = new QMessageBox(icon, title, text, QMessageBox::Ok, parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setInformativeText(detail);
    // A message box is as narrow as its first line, which crams a long
    // explanation into a tall column; a spacer across the bottom gives it room.
    if (auto* grid = qobject_cast<QGridLayout*>(box->layout()))
        grid->addItem(new QSpacerItem(explanationWidth, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
            grid->columnCount());
    box->open();
    return box;
}

}  // namespace

QMessageBox* explainAccessibility(QWidget* parent, bool trusted)
{
    QString detail = QCoreApplication::translate("PermissionHelp",
        "直接貼る・順番に貼るは、貼り付けのキーを前のアプリに送り、押された貼り付けのキーを見て動きます。"
        "Linux ではこのための許可や設定画面はなく、XTEST 拡張のある X11 のディスプレイで動いていれば使えます。");
    if (!trusted)
        detail = QCoreApplication::translate("PermissionHelp", "%1ログインするときに X11（Xorg）のセッションを選んでください。")
                     .arg(detail);
    return explain(parent, trusted ? QMessageBox::Information : QMessageBox::Warning,
        QCoreApplication::translate("PermissionHelp", "アクセシビリティ"),
        trusted ? QCoreApplication::translate("PermissionHelp", "このセッションでは直接貼る・順番に貼るが使えます。")
                : QCoreApplication::translate("PermissionHelp", "このセッションでは直接貼る・順番に貼るが使えません。"),
        detail);
}

QMessageBox* explainPasteboard(QWidget* parent)
{
    return explain(parent, QMessageBox::Information, QCoreApplication::translate("PermissionHelp", "貼り付け"),
        QCoreApplication::translate("PermissionHelp", "コピーを読む許可：常に許可"),
        QCoreApplication::translate("PermissionHelp",
            "X11 では、ほかのアプリがコピーしたものを読むのに許可は要りません。設定画面もありません。"));
}

}  // namespace PermissionHelp
