#pragma once

#include "platform/testing/Sanitizers.h"

#include <QByteArray>
#include <QFile>

#include <sys/resource.h>

namespace hrb::test {

// For its lifetime the process may map only what it maps now plus margin
// bytes: an allocation beyond that fails as it does on a machine out of
// memory. The limit before comes back at the end.
class AddressSpaceLimit final
{
public:
    // AddressSanitizer cannot live under the limit: its own bookkeeping maps
    // memory as the process runs, and a map refused to it ends the process,
    // or hangs it inside its report; its operator new reports a failed
    // allocation instead of throwing std::bad_alloc. A test that limits
    // memory skips itself there with this reason.
    static constexpr bool bearable = !kAddressSanitizer;
    static constexpr const char *whyUnbearable
        = "AddressSanitizer ends the process at an allocation the limit refuses";

    explicit AddressSpaceLimit(qint64 margin)
    {
        m_applied = getrlimit(RLIMIT_AS, &m_before) == 0 && mapped() > 0;
        if (!m_applied)
            return;
        rlimit limit = m_before;
        limit.rlim_cur = rlim_t(mapped() + margin);
        if (m_before.rlim_max != RLIM_INFINITY && limit.rlim_cur > m_before.rlim_max)
            limit.rlim_cur = m_before.rlim_max;
        m_applied = setrlimit(RLIMIT_AS, &limit) == 0;
    }
    ~AddressSpaceLimit()
    {
        if (m_applied)
            setrlimit(RLIMIT_AS, &m_before);
    }
    AddressSpaceLimit(const AddressSpaceLimit &) = delete;
    AddressSpaceLimit &operator=(const AddressSpaceLimit &) = delete;

    bool applied() const { return m_applied; }

    // The bytes the process maps now (VmSize).
    static qint64 mapped()
    {
        QFile status(QStringLiteral("/proc/self/status"));
        if (!status.open(QIODevice::ReadOnly))
            return 0;
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith("VmSize:"))
                return line.mid(7).trimmed().split(' ').value(0).toLongLong() * 1024;
        }
        return 0;
    }

private:
    rlimit m_before {};
    bool m_applied = false;
};

} // namespace hrb::test
