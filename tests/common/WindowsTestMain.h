#pragma once

#include <QApplication>
#include <QTest>

// main() for a test that shows windows: a QApplication at the display's own DPI (QTEST_MAIN
// sets 96), kept when the test closes its last window.
#define QUELLBOX_WINDOWS_TEST_MAIN(TestObject)                                                                         \
    int main(int argc, char *argv[])                                                                                   \
    {                                                                                                                  \
        QApplication application(argc, argv);                                                                          \
        QApplication::setQuitOnLastWindowClosed(false);                                                                \
        TestObject test;                                                                                               \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                     \
        return QTest::qExec(&test, argc, argv);                                                                        \
    }
