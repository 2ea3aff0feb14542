/*
 * Splits the stored ids into installed and not installed on each call, so a row's position can
 * differ from its place in the stored list. Removal therefore goes by id, and both edits read the
 * list, change that copy and store it whole.
 */
#include "settings/IgnoredApps.h"

#include "platform/Workspace.h"
#include "store/Prefs.h"

#include <QCoreApplication>

QList<IgnoredRow> IgnoredApps::rows() const
{
    QList<IgnoredRow> installed;
    QList<IgnoredRow> missing;
    for (const QString& id : Prefs::ignored()) {
        if (workspace_.isInstalled(id))
            installed.append({id, true, workspace_.displayName(id).value_or(id), id});
        else
            missing.append({id, false, id, QCoreApplication::translate("IgnoredApps", "%1（このコンピューターに無い）").arg(id)});
    }
    // Stored a, b, c with only b missing gives a, c, b.
    return installed + missing;
}

QStringList IgnoredApps::visibleIgnored() const
{
    QStringList ids;
    for (const IgnoredRow& row : rows())
        ids.append(row.id);
    return ids;
}

void IgnoredApps::add(const QStringList& ids)
{
    QStringList list = Prefs::ignored();
    for (const QString& id : ids) {
        if (!list.contains(id))
            list.append(id);
    }
    Prefs::setIgnored(list);
}

void IgnoredApps::remove(const QString& id)
{
    QStringList list = Prefs::ignored();
    list.removeAll(id);
    Prefs::setIgnored(list);
}
