// A plug-in that hands its own literal names to the process-wide registries,
// then is unloaded by the test while they are still kept.
#include "platform/winmsg/Messages.h"
#include "platform/winmsg/NamedGuard.h"

#include <QtGlobal>

extern "C" Q_DECL_EXPORT unsigned int hrbTestRegisterMessage()
{
    return hrb::registerMessage(QStringLiteral("HRB_TEST_PLUGIN_MESSAGE"));
}

// The guard stays held by the caller after the plug-in is gone.
extern "C" Q_DECL_EXPORT hrb::NamedGuard *hrbTestAcquireGuard()
{
    std::optional<hrb::NamedGuard> guard = hrb::NamedGuard::acquire(QStringLiteral("HRB_TEST_PLUGIN_GUARD"));
    return guard ? new hrb::NamedGuard(std::move(*guard)) : nullptr;
}
