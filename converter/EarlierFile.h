#pragma once

#include <QString>
#include <QVariant>

#include <memory>
#include <optional>
#include <vector>

namespace hrb::conv {

// Column types of the earlier release's (Jet) tables.
enum class JetType { Boolean, Byte, Integer, Long, Currency, Single, Double, DateTime, Text, Memo, Other };

struct JetColumn
{
    QString name;
    JetType type = JetType::Other;
};

// Every row of one table, with the columns in their stored order. A value is
// a null QVariant for Null; otherwise bool (Boolean), qint64 (Byte, Integer,
// Long, and Currency as ten-thousandths), double (Single, Double), QDateTime
// without a time zone (DateTime), QString (Text, Memo).
struct JetTable
{
    std::vector<JetColumn> columns;
    std::vector<std::vector<QVariant>> rows;
};

// A data file of the earlier release, opened for reading only.
class EarlierFile
{
public:
    // NotRead: nothing is known of the file; the reading itself failed (see
    // whyNotRead).
    enum class OpenResult { Ok, NotFound, NotJet, WrongPassword, Damaged, NotRead };

    virtual ~EarlierFile() = default;
    virtual OpenResult open(const QString &path, const QString &password) = 0;
    // Why the last open gave NotRead (in Japanese).
    virtual QString whyNotRead() const { return {}; }
    virtual bool hasTable(const QString &name) const = 0;
    // The whole table, or nothing (with a reason in Japanese) when the table
    // is missing or any of its rows cannot be read: never a short read.
    virtual std::optional<JetTable> readTable(const QString &name, QString *error) = 0;
};

// The reader of real files. It reads in child processes, each a reading
// program of its own started fresh (earlierFileReaderPath): a damaged file
// that would crash, hang or exhaust the reading library gives Damaged or a
// table that cannot be read, never a crash. A reading program that does not
// run, or that the system ends (as it does when memory runs out), gives
// NotRead or a table not read, with that reason. A child's memory is limited by the
// file's size; a child that makes no progress (opens nothing, reads no row)
// for 30 s, or for the limit given when it is not negative, is ended, and
// nothing is read after it. While a child works, the calling thread's events
// are handled, as during a conversion's records.
std::unique_ptr<EarlierFile> makeEarlierFileReader();
std::unique_ptr<EarlierFile> makeEarlierFileReader(int noProgressMs);

// The reading program in the program folder, and what its main runs: it
// takes its request on its standard input.
QString earlierFileReaderPath();
int runEarlierFileReader();

} // namespace hrb::conv
