/*
 * Defines the one logging category shared by the whole tree, hrb.platform.
 */
#include "platform/core/Log.h"

Q_LOGGING_CATEGORY(lcPlatform, "hrb.platform")
