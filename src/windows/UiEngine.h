#pragma once

class QQmlEngine;

// The one QML engine that every window of the program shares, so QML singletons and the
// compiled components exist once. Made on first use, on the main thread; lives until exit.
class UiEngine {
public:
    static QQmlEngine *shared();
};
