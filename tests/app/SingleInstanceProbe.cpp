// Starts as a second instance would: exits 0 when it reached the running one,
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
    return instance.requestToggle() ? 0 : 2;
}
