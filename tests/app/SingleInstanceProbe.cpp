// Starts as a second instance would: exits 0 when it reached the running one,
// 2 when it could not, 3 when it became the instance itself.
#include "app/SingleInstance.h"

#include <QCoreApplication>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    SingleInstance instance(app.arguments().value(1));
    if (instance.claim())
        return 3;
    return instance.requestToggle() ? 0 : 2;
}
