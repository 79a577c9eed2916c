#pragma once

#include "converter/ConvPaths.h"
#include "converter/EarlierFile.h"
#include "db/DataFileCheck.h"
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
    // The input is only read: a journal beside a file of this release is
    // settled on a private copy made beside copyBeside.
    virtual SourceKind check(const QString &input, const QString &copyBeside) = 0;
    // Why check found the input unreadable, when it was not its contents
    // (in Japanese); empty otherwise.
    virtual QString refusal() const { return {}; }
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
    SourceKind check(const QString &input, const QString &copyBeside) override;
    QString refusal() const override { return m_refusal; }
    Status convertStep(int step, const QString &input, const QString &workFile,
        const std::function<void(int)> &progress) override;
    void endReading() override;

private:
    SourceKind checkJetFile(const QString &input, EarlierFile::OpenResult opened);
    // passwordSigns: the password's key signs the input, so a journal that
    // was not played is the cause, never the password.
    static QString refusalOf(
        db::DataFileFault fault, const QString &input, bool copyMade, bool passwordSigns);

    QString m_password;
    QString m_earlierPassword;
    int m_readTimeLimitMs;
    // The input, opened by the version check and read by every step, so a
    // file is read once per conversion.
    std::unique_ptr<EarlierFile> m_earlier;
    QString m_earlierPath;
    QString m_refusal;
    // The input's copy when a journal lay beside it.
    std::unique_ptr<db::ReadingCopy> m_readingCopy;
};

} // namespace hrb::conv
