#pragma once

#include "platform/core/Status.h"

#include <QByteArray>
#include <QString>

#include <functional>

namespace hrb {

// File steps the data file's life relies on. Each is checked and reports its
// reason; none removes the only copy of anything.
namespace files {

// Exact test: the name is never taken as a pattern.
bool exists(const QString &path);

// Writes bytes to a temporary file beside the target, flushes it to disk and
// renames it over the target, so a failure leaves the old file as it was.
Status replaceAtomically(const QString &target, const QByteArray &bytes);
Status writeTextAtomically(const QString &target, const QString &text); // UTF-8

// Renames, refusing an existing target (the Windows rename rule).
Status renameNoReplace(const QString &from, const QString &to);
// Renames over an existing target in one step.
Status renameReplace(const QString &from, const QString &to);
Status remove(const QString &path);
// Copies to a temporary file beside the target, then renames it into place.
Status copyReplace(const QString &from, const QString &to);

// Test seam: a hook that sees each step before it happens and can make it
// fail. Steps are "write", "rename", "remove" and "copy"; returns the
// previous hook.
using FaultHook = std::function<bool(const QString &step, const QString &path)>;
FaultHook setFaultHook(FaultHook hook);

} // namespace files
} // namespace hrb
