/*
 * Defines the view-wiring logging category, with debug lines off by default.
 */
#include "core/ViewWiring.h"

Q_LOGGING_CATEGORY(lcViewWiring, "me.kelmor.quellbox.ViewWiring", QtInfoMsg)
