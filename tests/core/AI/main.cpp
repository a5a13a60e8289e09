#include "TestSupport.h"

#include <QCoreApplication>

// tst_ai [KeychainTest|AIServiceTest] [QtTest arguments]: both test classes by default, or
// the one named first (so QtTest arguments such as function names apply to it alone).
int main(int argc, char **argv)
{
    if (argc > 1 && qstrcmp(argv[1], "--keychain-probe") == 0)
        return runKeychainProbe(argc, argv);
    if (argc > 2 && qstrcmp(argv[1], "--quit-probe") == 0)
        return runQuitProbe(argc, argv);

    QCoreApplication app(argc, argv);
    const bool named = argc > 1 && (qstrcmp(argv[1], "KeychainTest") == 0 || qstrcmp(argv[1], "AIServiceTest") == 0);
    const QByteArray only = named ? QByteArray(argv[1]) : QByteArray();
    if (named) {
        // Drop the class name and pass the rest on.
        for (int i = 1; i + 1 < argc; ++i)
            argv[i] = argv[i + 1];
        --argc;
    }
    int status = 0;
    if (only.isEmpty() || only == "KeychainTest")
        status |= runKeychainTests(argc, argv);
    if (only.isEmpty() || only == "AIServiceTest")
        status |= runAIServiceTests(argc, argv);
    return status;
}
