// Writes each command-line argument as one debug-log line.
#include "app/Debug.h"

int main(int argc, char* argv[])
{
    for (int i = 1; i < argc; ++i)
        Debug::log(QString::fromUtf8(argv[i]));
    return 0;
}
