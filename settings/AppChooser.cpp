/*
 * Builds a sorted list of the installed applications once, in the constructor, and afterwards only
 * hides or shows its rows. Each row carries its application's id as item data, which filter()
 * searches next to the name and chosen() reads back. The caller runs the dialog and asks for
 * chosen() after it was accepted.
 */
#include "settings/AppChooser.h"

#include "platform/Workspace.h"

#include <QCollator>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

AppChooser::AppChooser(Workspace& workspace, QWidget* parent) : QDialog(parent), list(new QListWidget(this))
{
    setWindowTitle(tr("アプリを足す"));

    auto* search = new QLineEdit(this);
    search->setPlaceholderText(tr("検索"));
    search->setClearButtonEnabled(true);
    connect(search, &QLineEdit::textChanged, this, &AppChooser::filter);

    QList<AppIdentity> apps = workspace.installedApps();
    QCollator byName;
    byName.setCaseSensitivity(Qt::CaseInsensitive);
    // Digits compare as numbers, so "App 2" comes before "App 10".
    byName.setNumericMode(true);
    std::sort(apps.begin(), apps.end(), [&](const AppIdentity& a, const AppIdentity& b) {
        const int order = byName.compare(a.name, b.name);
        // Names that differ only in case compare as equal; the id then decides, which keeps the
        // order the same each time.
        return order != 0 ? order < 0 : a.id < b.id;
    });
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setIconSize(QSize(18, 18));
    // Lets the view measure one row instead of all of them; it holds because every row has one
    // line of text and the same icon size.
    list->setUniformItemSizes(true);
    for (const AppIdentity& app : std::as_const(apps)) {
        // Passing the list as parent both appends the item and hands over its ownership.
        auto* item = new QListWidgetItem(workspace.icon(app.id), app.name, list);
        item->setData(Qt::UserRole, app.id);
        item->setToolTip(app.id);
    }
    connect(list, &QListWidget::itemDoubleClicked, this, &QDialog::accept);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    QPushButton* add = buttons->button(QDialogButtonBox::Ok);
    add->setText(tr("足す"));
    // Nothing is selected at first, and no selection signal has come yet to set this.
    add->setEnabled(false);
    buttons->button(QDialogButtonBox::Cancel)->setText(tr("やめる"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(list, &QListWidget::itemSelectionChanged, add, [this, add] {
        add->setEnabled(!list->selectedItems().isEmpty());
    });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(search);
    layout->addWidget(list);
    layout->addWidget(buttons);
    resize(360, 440);
    search->setFocus();
}

QStringList AppChooser::chosen() const
{
    QStringList ids;
    // Goes through the rows rather than selectedItems(), which promises no order. A row that was
    // selected and then filtered out is left out, so only applications still in view are returned.
    for (int row = 0; row < list->count(); ++row) {
        const QListWidgetItem* item = list->item(row);
        if (item->isSelected() && !item->isHidden())
            ids.append(item->data(Qt::UserRole).toString());
    }
    return ids;
}

void AppChooser::filter(const QString& text)
{
    const QString wanted = text.trimmed();
    for (int row = 0; row < list->count(); ++row) {
        QListWidgetItem* item = list->item(row);
        // A row stays when either its name or its id matches, so "nautilus" finds
        // org.gnome.Nautilus even where it is listed as "Files". Text of spaces alone is trimmed
        // to nothing and shows every row.
        item->setHidden(!wanted.isEmpty() && !item->text().contains(wanted, Qt::CaseInsensitive)
            && !item->data(Qt::UserRole).toString().contains(wanted, Qt::CaseInsensitive));
    }
}
