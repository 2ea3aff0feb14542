/*
 * Answers questions about the desktop from plain public fields, so a test sets those fields first
 * and reads the recorded ones afterwards.
 */
#include "platform/MemoryWorkspace.h"

#include <QPixmap>

bool MemoryWorkspace::frontIsSelf()
{
    ++selfChecks;
    return selfInFront;
}

std::optional<QString> MemoryWorkspace::displayName(const QString& id)
{
    const auto found = installed.constFind(id);
    return found == installed.cend() ? std::nullopt : std::optional(*found);
}

QIcon MemoryWorkspace::icon(const QString& id)
{
    if (!installed.contains(id))
        return {};
    QPixmap square(18, 18);
    square.fill(Qt::blue);
    return QIcon(square);
}

QList<AppIdentity> MemoryWorkspace::installedApps()
{
    // QMap iterates by key, so the list comes out sorted by id, whatever the order of insertion.
    QList<AppIdentity> apps;
    for (auto app = installed.cbegin(); app != installed.cend(); ++app)
        apps.append({app.key(), app.value()});
    return apps;
}
