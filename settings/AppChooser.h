// The dialog that picks applications to add to the ignored list: every installed
// application by name, with a filter field; several can be chosen at once.
#pragma once

#include <QDialog>
#include <QStringList>

class QListWidget;
class Workspace;

class AppChooser final : public QDialog {
    Q_OBJECT
public:
    AppChooser(Workspace& workspace, QWidget* parent);

    // The ids of the chosen applications, in the order listed.
    QStringList chosen() const;

private:
    void filter(const QString& text);

    QListWidget* list;
};
