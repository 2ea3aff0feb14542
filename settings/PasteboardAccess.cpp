/*
 * Answers with fixed values, without asking the system anything.
 */
#include "settings/PasteboardAccess.h"

namespace PasteboardAccess {

bool allowed()
{
    return true;
}

QString state()
{
    return QStringLiteral("常に許可");
}

}  // namespace PasteboardAccess
