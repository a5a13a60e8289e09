/*
 * Runs only the keychain probe when the first argument asks for it; otherwise both suites, failing
 * if either fails.
 */
#include "TestSupport.h"

#include <QCoreApplication>

int main(int argc, char **argv)
{
    if (argc > 1 && qstrcmp(argv[1], "--keychain-probe") == 0)
        return runKeychainProbe(argc, argv);
    QCoreApplication app(argc, argv);
    int status = runKeychainTests(argc, argv);
    status |= runAIServiceTests(argc, argv);
    return status;
}
