/*
 * Defines the four log channels declared in the header, each showing info messages and above by
 * default.
 */
#include "platform/Logging.h"

Q_LOGGING_CATEGORY(lcAppDatabase, "me.kelmor.quellbox.AppDatabase", QtInfoMsg)
Q_LOGGING_CATEGORY(lcImageLoad, "me.kelmor.quellbox.ImageLoad", QtInfoMsg)
Q_LOGGING_CATEGORY(lcDirectPaste, "me.kelmor.quellbox.DirectPaste", QtInfoMsg)
Q_LOGGING_CATEGORY(lcTiming, "me.kelmor.quellbox.Timing", QtInfoMsg)
