#include "settings/StatusReport.h"

#include "platform/Accessibility.h"
#include "settings/PasteboardAccess.h"

#include <QSaveFile>

namespace StatusReport {

QByteArray text(bool trusted, const QString& pasteboardState)
{
    return QByteArrayLiteral("accessibility=") + (trusted ? "true" : "false") + "\npasteboard="
        + pasteboardState.toUtf8() + '\n';
}

void write(const QString& path)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write(text(Accessibility::trusted(), PasteboardAccess::state()));
    file.commit();
}

}  // namespace StatusReport
