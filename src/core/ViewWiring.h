#pragma once

#include <QLoggingCategory>

// Faults in how a view is put together: a view item without the AppState it follows, a value
// of the wrong type written to a property from QML. The view goes on without it; the line says
// where to look.
Q_DECLARE_LOGGING_CATEGORY(lcViewWiring)
