#pragma once

#include <QUrl>

class QQmlEngine;
class QString;

// The one QML engine that every window of the program shares, so QML singletons and the
// compiled components exist once. Made on first use, on the main thread, before any window;
// lives until exit. Making it sets the windows' text antialiasing to gray, not sub-pixel.
class UiEngine {
public:
    static QQmlEngine *shared();

    // Where a QML file of the "Quellbox" module lies, by its path below src/
    // ("app/ContentView.qml"). Every C++ caller that loads a view of the module asks here.
    static QUrl moduleUrl(const QString &pathInModule);
};
