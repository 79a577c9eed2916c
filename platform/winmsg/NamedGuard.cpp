/*
 * Keeps a process-wide set of held names. acquire adds a name and returns a move-only guard, and
 * the guard's release or destructor removes the name. A nested acquire of the same name therefore
 * fails until the outer guard ends.
 */
#include "platform/winmsg/NamedGuard.h"

#include "platform/core/OwnedText.h"

#include <QSet>

namespace hrb {

namespace {
QSet<QString> &heldNames()
{
    static QSet<QString> names;
    return names;
}
} // namespace

std::optional<NamedGuard> NamedGuard::acquire(const QString &name)
{
    if (heldNames().contains(name))
        return std::nullopt;
    // Held past the caller's plug-in, perhaps: the name owns its characters.
    const QString held = ownedText(name);
    heldNames().insert(held);
    return NamedGuard(held);
}

bool NamedGuard::isHeld(const QString &name)
{
    return heldNames().contains(name);
}

NamedGuard::NamedGuard(QString name) : m_name(std::move(name)) {}

// The moved-from guard keeps an empty name, which release treats as nothing held, so its
// destructor removes no name.
NamedGuard::NamedGuard(NamedGuard &&other) noexcept : m_name(std::exchange(other.m_name, QString())) {}

NamedGuard &NamedGuard::operator=(NamedGuard &&other) noexcept
{
    if (this != &other) {
        release();
        m_name = std::exchange(other.m_name, QString());
    }
    return *this;
}

NamedGuard::~NamedGuard()
{
    release();
}

void NamedGuard::release()
{
    if (!m_name.isEmpty()) {
        heldNames().remove(m_name);
        m_name.clear();
    }
}

} // namespace hrb
