#include "settings/ClearAlert.h"

#include "platform/Language.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QPushButton>
#include <QSpacerItem>

ClearAlert::ClearAlert(QWidget* parent)
    : QMessageBox(QMessageBox::Warning, Language::displayName(),
          QCoreApplication::translate("ClearAlert", "履歴を全部消す"), QMessageBox::NoButton, parent)
{
    setInformativeText(QCoreApplication::translate("ClearAlert", "ピンボードは残ります。元に戻せません。"));
    erase = addButton(QCoreApplication::translate("ClearAlert", "消す"), QMessageBox::DestructiveRole);
    QPushButton* cancel = addButton(QCoreApplication::translate("ClearAlert", "やめる"), QMessageBox::RejectRole);
    setDefaultButton(cancel);
    setEscapeButton(cancel);
    // A message box is as narrow as its text, and the window manager cuts a
    // title that does not fit ("はね… ップ"): a spacer across the bottom keeps
    // the title whole, with room for the title bar's icon and buttons, in any language.
    QFont bold = font();
    bold.setBold(true);
    const QFontMetrics title(bold);
    const int titleBarRoom = 6 * title.height();
    if (auto* grid = qobject_cast<QGridLayout*>(layout()))
        grid->addItem(new QSpacerItem(title.horizontalAdvance(windowTitle()) + titleBarRoom, 0, QSizePolicy::Minimum,
                          QSizePolicy::Fixed),
            grid->rowCount(), 0, 1, grid->columnCount());
}

bool ClearAlert::erases() const
{
    return clickedButton() == erase;
}
