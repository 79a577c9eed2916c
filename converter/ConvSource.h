#pragma once

#include "converter/ConvPaths.h"
#include "converter/EarlierFile.h"
#include "platform/core/Status.h"

#include <QLoggingCategory>

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <utility>

Q_DECLARE_LOGGING_CATEGORY(lcConv)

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
    // the input into the work file, telling the progress bar's position (0
    // to 100) after each record; when it failed, why (in Japanese).
    virtual Status convertStep(
        int step, const QString &input, const QString &workFile, const std::function<void(int)> &progress)
        = 0; // No step will read the input any more (the conversion failed, or every
    // step is done): reading still under way stops.
    virtual void endReading() { }
};

// The genre texts of the conversion steps, in order.
const QStringList &conversionSteps();

// The source of the program: tells an earlier-release (Jet) file, a file of
// this release and anything else apart, and converts the records of an
// earlier-release file step by step.
class FileSource final : public ConversionSource
{
public:
    // password: this release's; earlierPassword: the earlier release's;
    // readTimeLimitMs: how long reading the input may go without progress
    // (< 0: the usual limit).
    explicit FileSource(
        QString password, QString earlierPassword = earlierDatabasePassword(), int readTimeLimitMs = -1);
    ~FileSource() override;
    SourceKind check(const QString &input) override;
    Status convertStep(int step, const QString &input, const QString &workFile,
        const std::function<void(int)> &progress) override;
    void endReading() override;

private:
    SourceKind checkJetFile(const QString &input, EarlierFile::OpenResult opened);

    QString m_password;
    QString m_earlierPassword;
    int m_readTimeLimitMs;
    // The input, opened by the version check and read by every step, so a
    // file is read once per conversion.
    std::unique_ptr<EarlierFile> m_earlier;
    QString m_earlierPath;
};

} // namespace hrb::conv
