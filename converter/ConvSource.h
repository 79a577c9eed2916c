#pragma once

#include "converter/ConvPaths.h"

#include <QString>
#include <QStringList>

#include <utility>

namespace hrb::conv {

// What the input file turned out to be.
enum class SourceKind { Earlier, Current, Unreadable };

// The reading side of a conversion: the earlier release's data file, read
// by table and column position, turned into this release's records.
class ConversionSource
{
public:
    virtual ~ConversionSource() = default;
    virtual SourceKind check(const QString &input) = 0;
    // One conversion step (1 to 15, in the order of conversionSteps()) from
    // the input into the work file; false when it failed.
    virtual bool convertStep(int step, const QString &input, const QString &workFile) = 0;
};

// The genre texts of the conversion steps, in order.
const QStringList &conversionSteps();

// The source of the program: tells an earlier-release (Jet) file, a file of
// this release and anything else apart. It has no record reader yet, so
// every conversion step fails.
class FileSource final : public ConversionSource
{
public:
    // password: this release's; earlierPassword: the earlier release's.
    explicit FileSource(QString password, QString earlierPassword = earlierDatabasePassword())
        : m_password(std::move(password))
        , m_earlierPassword(std::move(earlierPassword))
    { }
    SourceKind check(const QString &input) override;
    bool convertStep(int, const QString &, const QString &) override { return false; }

private:
    QString m_password;
    QString m_earlierPassword;
};

} // namespace hrb::conv
