#include "print/HrbPrintRun.h"

#include "host/GenreModuleAbi.h"

// The plug-in's one entry point.
HRBGM_EXPORT int HrbPrint(st_HrbPrintRequest *request)
{
    return hrb::print::runHrbPrint(request);
}
