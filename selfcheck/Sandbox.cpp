/*
 * Builds and tears down the isolated surroundings in a fixed order. The settings are emptied and
 * redirected before the store exists, and the store is gone before its folder is deleted.
 */
#include "selfcheck/Sandbox.h"

#include "keys/Shortcuts.h"
#include "store/Clip.h"
#include "store/Prefs.h"

#include <QCoreApplication>
#include <QDir>
#include <QUuid>

namespace {

QString freshFolder()
{
    // The process id separates running programs, the six random characters separate sandboxes
    // within one process.
    const QString random = uuidText(QUuid::createUuid()).left(6);
    return QDir::tempPath() + QStringLiteral("/hanepo-clip-test-") + QString::number(QCoreApplication::applicationPid())
        + QLatin1Char('-') + random;
}

}  // namespace

Sandbox::Sandbox()
    : settings_(QSettings::NativeFormat, QSettings::UserScope, suite)
    , folder_(freshFolder())
    , pb_(MemoryPasteboard::withName(suite + QLatin1Char('.') + QString::number(QCoreApplication::applicationPid())))
{
    settings_.clear();
    settings_.sync();
    Prefs::setD(&settings_);
    Shortcuts::setDefaults(&settings_);
    pb_->clearContents();
    store_ = std::make_unique<Store>(folder_);
}

Sandbox::~Sandbox()
{
    store_.reset();
    QDir(folder_).removeRecursively();
    pb_->releaseGlobally();
    // Both hold a pointer to settings_, so it has to be withdrawn before that member is destroyed.
    Prefs::setD(nullptr);
    Shortcuts::setDefaults(nullptr);
    settings_.sync();
}
