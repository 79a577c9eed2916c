#pragma once

namespace hrb::dao {

// The layer's name among the engine's file layers.
constexpr char GuardedVfsName[] = "hrb-guarded";
// The same layer with the encryption over it, for the opens of the check
// program only: nothing in the program opens files through it.
constexpr char ChildVfsName[] = "multipleciphers-hrb-guarded-child";

// Puts a thin layer over the engine's own file layer, as the default one:
// every file the engine creates is made owner-only before anything is
// written to it, and each write asks the file-operation test seam first (a
// refused write is a full disk). Returns false when it cannot be installed.
bool installGuardedVfs();

// How many reads the system refused on this thread so far (an I/O error,
// not a short read): a check that met one cannot tell what the file holds.
int refusedReadsOnThisThread();

// Whether the system refused a read on this thread since it was made: the
// engine reports such a page in its words for damage or a wrong key.
class RefusedReads
{
public:
    bool any() const { return refusedReadsOnThisThread() != m_before; }

private:
    int m_before = refusedReadsOnThisThread();
};

} // namespace hrb::dao
