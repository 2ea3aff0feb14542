#include "settings/ClearAlert.h"

#include <QPushButton>

ClearAlert::ClearAlert(QWidget* parent)
    : QMessageBox(QMessageBox::Warning, QStringLiteral("はねぽクリップ"), QStringLiteral("履歴を全部消す"),
          QMessageBox::NoButton, parent)
{
    setInformativeText(QStringLiteral("ピンボードは残ります。元に戻せません。"));
    erase = addButton(QStringLiteral("消す"), QMessageBox::DestructiveRole);
    QPushButton* cancel = addButton(QStringLiteral("やめる"), QMessageBox::RejectRole);
    setDefaultButton(cancel);
    setEscapeButton(cancel);
}

bool ClearAlert::erases() const
{
    return clickedButton() == erase;
}
