#pragma once

#include "platform/core/ProgramFolder.h"

#include <QString>

namespace hrb::test {

// Makes a folder the program folder while it lives, so code that finds its
// files beside the program finds them there; none is set afterwards.
class ProgramFolderInUse final
{
public:
    explicit ProgramFolderInUse(const QString &folder) { setProgramFolder(folder); }
    ~ProgramFolderInUse() { setProgramFolder(QString()); }
    ProgramFolderInUse(const ProgramFolderInUse &) = delete;
    ProgramFolderInUse &operator=(const ProgramFolderInUse &) = delete;
};

} // namespace hrb::test
