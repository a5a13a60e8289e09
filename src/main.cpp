/*
 * Prepares the process before the Qt application object exists, then runs the program.
 */
#include "app/QuellboxApp.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QuellboxApp::prepareProcess();
    QApplication application(argc, argv);
    QuellboxApp app;
    return app.run();
}
