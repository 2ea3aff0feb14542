// The applications whose copies are never recorded (Prefs::ignored), as the
// settings window shows and edits them. The list is read afresh on every use.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class Workspace;

struct IgnoredRow {
    QString id;
    bool installed = false;
    // The application's name, or the id itself when it is not installed.
    QString name;
    QString toolTip;

    bool operator==(const IgnoredRow&) const = default;
};

class IgnoredApps final {
public:
    explicit IgnoredApps(Workspace& workspace) : workspace_(workspace) {}

    // The stored list in the order shown: the installed applications first, then
    // the others, each part in stored order.
    QList<IgnoredRow> rows() const;
    QStringList visibleIgnored() const;

    // Appends each id not on the list yet, in the order given, and stores the list.
    void add(const QStringList& ids);
    // Removes every occurrence of the id and stores the list, even when it was
    // one of the defaults: a removed default stays removed.
    void remove(const QString& id);

private:
    Workspace& workspace_;
};
