#pragma once

#include <QObject>

// The application object: starts the program's services in order and runs the event loop
// until the user quits.
class QuellboxApp : public QObject {
    Q_OBJECT
public:
    // Prepares the process before the QApplication exists (platform plug-in, window class).
    static void prepareProcess();

    QuellboxApp();
    int run();
};
