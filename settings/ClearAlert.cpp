#include "settings/ClearAlert.h"

#include "platform/Language.h"

#include <QCoreApplication>
#include <QPushButton>

ClearAlert::ClearAlert(QWidget* parent)
    : QMessageBox(QMessageBox::Warning, Language::displayName(), QCoreApplication::translate("ClearAlert", "履歴を全部消す"),
          QMessageBox::NoButton, parent)
{
    setInformativeText(QCoreApplication::translate("ClearAlert", "ピンボードは残ります。元に戻せません。"));
    erase = addButton(QCoreApplication::translate("ClearAlert", "消す"), QMessageBox::DestructiveRole);
    QPushButton* cancel = addButton(QCoreApplication::translate("ClearAlert", "やめる"), QMessageBox::RejectRole);
    setDefaultButton(cancel);
    setEscapeButton(cancel);
}

bool ClearAlert::erases() const
{
    return clickedButton() == erase;
}
