#pragma once

#include <QString>

#include <optional>

namespace hrb {

// Stand-in for the named mutexes the system uses as re-entrancy guards
// (a check showing its message, a grid reporting a selection). Everything
// runs on one thread, so "held" only means "an outer call is still inside".
class NamedGuard final
{
public:
    // The guard, or nothing when the name is already held.
    static std::optional<NamedGuard> acquire(const QString &name);
    static bool isHeld(const QString &name);

    NamedGuard(NamedGuard &&other) noexcept;
    NamedGuard &operator=(NamedGuard &&other) noexcept;
    NamedGuard(const NamedGuard &) = delete;
    NamedGuard &operator=(const NamedGuard &) = delete;
    ~NamedGuard();

    void release();

private:
    explicit NamedGuard(QString name);
    QString m_name;
};

} // namespace hrb
