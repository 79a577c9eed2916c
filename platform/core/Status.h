#pragma once

#include <QString>

#include <utility>

namespace hrb {

// The outcome of an operation inside the system: success, or failure with the
// reason. Interfaces that must speak the original results (1/0, codes) turn
// this into those at their edge.
class [[nodiscard]] Status final
{
public:
    static Status success() { return Status(); }
    static Status failure(QString reason) { return Status(std::move(reason)); }

    bool ok() const { return !m_failed; }
    explicit operator bool() const { return ok(); }
    const QString &error() const { return m_error; }

private:
    Status() = default;
    explicit Status(QString reason) : m_failed(true), m_error(std::move(reason)) {}

    bool m_failed = false;
    QString m_error;
};

} // namespace hrb
