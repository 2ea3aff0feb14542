// Starts as a second instance would, asking for the panel (or, with
// "--sequential" after the folder, sequential paste): exits 0 when it reached the running one,
// 2 when it could not, 3 when it became the instance itself, 4 when the history
// folder could not be used.
#include "app/SingleInstance.h"

#include <QCoreApplication>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    SingleInstance instance(app.arguments().value(1));
    switch (instance.claim()) {
    case SingleInstance::Claim::claimed: return 3;
    case SingleInstance::Claim::failed: return 4;
    case SingleInstance::Claim::running: break;
    }
    const bool sequential = app.arguments().value(2) == QLatin1String("--sequential");
    return instance.request(sequential ? SingleInstance::Request::sequential : SingleInstance::Request::toggle,
               SingleInstance::startingTimeoutMs, SingleInstance::Instance::holdsTheHistory)
        ? 0
        : 2;
}
