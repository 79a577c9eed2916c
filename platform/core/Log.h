#pragma once

#include <QLoggingCategory>

// Shared by the whole tree. Every other category is defined in an anonymous
// namespace of its one source file: two libraries exporting one name would
// bind to a single category in the program, under one of the two names.
Q_DECLARE_LOGGING_CATEGORY(lcPlatform)

// A programmer error that must not bring the program down: logs where it
// happened and lets the caller recover.
#define HRB_SOFT_ASSERT(cond)                                                                                \
    ((cond) ? true                                                                                           \
            : (qCWarning(lcPlatform, "soft assert failed: %s (%s:%d)", #cond, __FILE__, __LINE__), false))
