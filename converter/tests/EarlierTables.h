/*
 * Describes the earlier release's tables as the converter tests write them, and builds row data
 * for them. earlierTables holds each table's name with its columns' types and Text sizes.
 * earlierTable finds a layout by name, and emptyTable turns a layout into a JetTable with no rows.
 * everydayTable fills that table using everydayValue, which derives each value from the row and
 * column index alone, so the same call always gives the same data.
 */
#pragma once

#include "converter/EarlierFile.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <map>
#include <vector>

namespace convtest {

using hrb::conv::JetTable;
using hrb::conv::JetType;

// One column as the tests write it; size matters only for Text and is 0 for every other type.
struct OldColumn
{
    const char *name;
    JetType type;
    int size; // bytes of a Text column
};

// A table name and its columns, in the order they are written to the file.
struct OldTable
{
    const char *name;
    std::vector<OldColumn> columns;
};

// The earlier release's seventeen tables that are converted, with the column
// types their values have (the column names are never read).
inline const std::vector<OldTable> &earlierTables()
{
    using enum JetType;
    // Built once on first call and kept for the process; callers get references into it.
    static const std::vector<OldTable> tables = {
        {"FAMILY",
            {{"ID", Long, 0}, {"Name", Text, 50}, {"NameReading", Text, 50}, {"Relationship", Text, 10},
                {"Birthday", DateTime, 0}, {"Age", Integer, 0}, {"Blood", Text, 4},
                {"Constellation", Text, 8}, {"Pocket", Text, 20}, {"Email", Text, 50},
                {"PassportNo", Text, 20}, {"PassportLimit", DateTime, 0}, {"InsuranceNo", Text, 50},
                {"Card1Company", Text, 100}, {"Card1No", Text, 50}, {"Card2Company", Text, 100},
                {"Card2No", Text, 50}, {"Card3Company", Text, 100}, {"Card3No", Text, 50},
                {"License", Text, 20}, {"LicenseDay", DateTime, 0}, {"Memo", Memo, 0}}},
        {"ILLNESS_HISTORY",
            {{"ID", Long, 0}, {"SeqNo", Long, 0}, {"IllnessDate", DateTime, 0}, {"Illness", Text, 50},
                {"Memo", Memo, 0}}},
        {"ACCOUNT",
            {{"ID", Long, 0}, {"Bank", Text, 50}, {"Branch", Text, 50}, {"AccountType", Text, 20},
                {"AccountNo", Text, 50}, {"Name", Text, 50}, {"AccountDay", DateTime, 0}, {"Memo", Memo, 0}}},
        {"DIPOSIT",
            {{"ID", Long, 0}, {"Bank", Text, 50}, {"Branch", Text, 50}, {"AccountType", Text, 20},
                {"AccountNo", Text, 50}, {"Total", Currency, 0}, {"Name", Text, 50},
                {"AccountDay", DateTime, 0}, {"DepositDay", DateTime, 0}, {"Term", DateTime, 0},
                {"RateType", Text, 20}, {"Rate", Single, 0}, {"Formula", Text, 50},
                {"AutoContinue", Boolean, 0}, {"Memo", Memo, 0}}},
        {"AUTOPULL",
            {{"ID", Long, 0}, {"Name", Text, 50}, {"Bank", Text, 50}, {"Branch", Text, 50},
                {"AccountType", Text, 20}, {"AccountNo", Text, 50}, {"PullDay", DateTime, 0},
                {"PullMoney", Currency, 0}, {"Memo", Memo, 0}}},
        {"LIFE",
            {{"ID", Long, 0}, {"Company", Text, 50}, {"Person", Text, 50}, {"Address", Text, 255},
                {"Contents", Text, 50}, {"InsuranceName", Text, 50}, {"BondNumber", Text, 50},
                {"Contractor", Text, 50}, {"Recipient", Text, 50}, {"Payment", Currency, 0},
                {"PaymentDay", DateTime, 0}, {"SecurityDay", DateTime, 0}, {"Memo", Memo, 0}}},
        {"INDIVIDUAL",
            {{"ID", Long, 0}, {"Company", Text, 50}, {"Person", Text, 50}, {"PensionName", Text, 50},
                {"Address", Text, 255}, {"BondNumber", Text, 50}, {"MonthPayment", Currency, 0},
                {"TotalPayment", Currency, 0}, {"TotalReceipt", Currency, 0}, {"ContractDay", DateTime, 0},
                {"Contractor", Text, 50}, {"ReceiptDay", DateTime, 0}, {"Recipient", Text, 50},
                {"Memo", Memo, 0}}},
        {"DAMAGE",
            {{"ID", Long, 0}, {"Company", Text, 50}, {"Person", Text, 50}, {"Address", Text, 255},
                {"StartDay", DateTime, 0}, {"Contents", Memo, 0}, {"BondNumber", Text, 50},
                {"Contractor", Text, 50}, {"MonthPayment", Currency, 0}, {"DueDay", DateTime, 0},
                {"Memo", Memo, 0}}},
        {"LOAN",
            {{"ID", Long, 0}, {"Bank", Text, 50}, {"Guaranty", Text, 50}, {"Name", Text, 50},
                {"Guarantor", Text, 50}, {"Amount", Currency, 0}, {"MoneyUse", Text, 50},
                {"OrdinaryWay", Text, 50}, {"OrdinaryAmount", Currency, 0}, {"BeginDay", DateTime, 0},
                {"BonusAmount", Currency, 0}, {"RePaymentDay", DateTime, 0}, {"Interest", Single, 0},
                {"RePaymentWay", Text, 50}, {"InterestWay", Text, 50}, {"Memo", Memo, 0}}},
        {"HISTORY",
            {{"ID", Long, 0}, {"Date", DateTime, 0}, {"Weather", Text, 20}, {"Temperature", Single, 0},
                {"Contents", Memo, 0}, {"Memo", Memo, 0}}},
        {"VEHICLE",
            {{"ID", Long, 0}, {"Maker", Text, 50}, {"CarName", Text, 50}, {"Type", Text, 50},
                {"Displacement", Text, 50}, {"Model", Text, 50}, {"Name", Text, 50},
                {"Purchase", DateTime, 0}, {"PurchasePrice", Currency, 0}, {"Number", Text, 30},
                {"VehiclesNo", Text, 30}, {"PurchaseArea", Text, 50}, {"LastCheck", DateTime, 0},
                {"NextCheck", DateTime, 0}, {"LastSchCheck", DateTime, 0}, {"NextSchCheck", DateTime, 0},
                {"Memo", Memo, 0}}},
        {"PROPERTY_BUILDING",
            {{"ID", Long, 0}, {"Name", Text, 50}, {"PurchaseDay", DateTime, 0},
                {"PurchaseMoney", Currency, 0}, {"Address", Text, 255}, {"FloorArea", Single, 0},
                {"Rooms", Text, 50}, {"ConstructionYear", Long, 0}, {"Coverage", Single, 0},
                {"AreaRatio", Single, 0}, {"Structure", Text, 50}, {"Tax", Currency, 0}, {"Memo", Memo, 0}}},
        {"PROPERTY_PLACE",
            {{"ID", Long, 0}, {"Name", Text, 50}, {"PurchaseDay", DateTime, 0}, {"Address", Text, 255},
                {"Area", Single, 0}, {"PurchaseMoney", Currency, 0}, {"ClassLand", Text, 50},
                {"UseArea", Text, 50}, {"Coverage", Single, 0}, {"AreaRatio", Single, 0},
                {"SiteRight", Text, 50}, {"Conditions", Text, 50}, {"Present", Text, 50}, {"Road", Single, 0},
                {"PrivateRoad", Single, 0}, {"Special", Memo, 0}, {"Tax", Currency, 0}, {"Memo", Memo, 0}}},
        {"PROPERTY_SHARE",
            {{"ID", Long, 0}, {"Name", Text, 50}, {"PurchaseDay", DateTime, 0}, {"CompanyCode", Text, 20},
                {"Company", Text, 50}, {"Unit", Long, 0}, {"PurchasePrice", Currency, 0},
                {"StockNo", Long, 0}, {"Dividend", Currency, 0}, {"Memo", Memo, 0}}},
        {"PROPERTY_CLAIM",
            {{"ID", Long, 0}, {"Name", Text, 50}, {"PurchaseDay", DateTime, 0}, {"ClaimClass", Text, 50},
                {"RedemptionDay", DateTime, 0}, {"PropertyNo", Text, 20}, {"PurchaseMoney", Currency, 0},
                {"Memo", Memo, 0}}},
        {"PROPERTY_PRECIOUS",
            {{"ID", Long, 0}, {"Class", Text, 20}, {"ArtName", Text, 50}, {"Name", Text, 50},
                {"PurchaseDay", DateTime, 0}, {"PurchasePlace", Text, 255}, {"PurchaseMoney", Currency, 0},
                {"Appraised", Currency, 0}, {"JudgmentPlace", Text, 255}, {"Memo", Memo, 0}}},
        {"PROPERTY_ART",
            {{"ID", Long, 0}, {"ArtName", Text, 50}, {"Author", Text, 50}, {"Name", Text, 50},
                {"PurchaseDay", DateTime, 0}, {"Class", Text, 20}, {"PurchasePlace", Memo, 0},
                {"PurchaseMoney", Currency, 0}, {"Appraised", Currency, 0}, {"JudgmentPlace", Memo, 0},
                {"Memo", Memo, 0}}},
    };
    return tables;
}

// Linear search by exact, case-sensitive name. A name missing from earlierTables aborts the
// process instead of returning anything.
inline const OldTable &earlierTable(const QString &name)
{
    for (const OldTable &t : earlierTables()) {
        if (name == QLatin1String(t.name))
            return t;
    }
    std::abort();
}

// A table of the given layout without rows.
inline JetTable emptyTable(const OldTable &layout)
{
    // Copies only each column's name and type, leaving the Text size out, and adds no rows.
    JetTable table;
    for (const OldColumn &c : layout.columns)
        table.columns.push_back({QString::fromLatin1(c.name), c.type});
    return table;
}

inline QVariant day(int y, int m, int d)
{
    // Midnight local time, with no time-of-day part.
    return QDateTime(QDate(y, m, d), QTime(0, 0));
}

// An everyday value for column c of row i (counted from 0): names and
// addresses in Japanese, dates, money with yen only, the ID i + 1.
inline QVariant everydayValue(const OldTable &table, int c, int i)
{
    const OldColumn &col = table.columns[size_t(c)];
    // Column 0 is ID in every table, so it gets i + 1 whatever its type.
    if (c == 0)
        return qint64(i + 1);
    switch (col.type) {
    case JetType::Boolean:
        // Alternates from row to row and from column to column.
        return (i + c) % 2 == 0;
    case JetType::Byte:
        return qint64((i + c) % 100);
    case JetType::Integer:
        // Ranges over 20 to 79.
        return qint64(20 + (i + c) % 60);
    case JetType::Long:
        // Distinct per row and column within a table: i = 2, c = 5 gives 1019.
        return qint64(1000 + i * 7 + c);
    case JetType::Currency:
        // Whole yen from 10,000 to 99,999, times 10,000 for the four decimal places. For example,
        // i = 0 and c = 5 give 10,005 yen, stored as 100050000.
        return qint64((10000 + (i * 37 + c) % 90000) * 10000LL);
    case JetType::Single:
    case JetType::Double:
        // Ranges over 1.5 to 50.5, values a Single holds exactly.
        return 1.5 + (i + c) % 50;
    case JetType::DateTime:
        // Days stop at 28, so every month is valid. For example, i = 2 and c = 4 give 1956-07-11.
        return day(1950 + (i + c) % 70, 1 + (i + c) % 12, 1 + (i * 3 + c) % 28);
    case JetType::Memo:
        // Every memo carries a CRLF in its middle.
        return QStringLiteral("第%1件のメモ。改行も\r\n入ります。").arg(i + 1);
    case JetType::Text:
    // Other falls through to the text value below.
    case JetType::Other:
        break;
    }
    // Table-specific texts stay within the new fields' sizes.
    const QString text = QStringLiteral("山田%1").arg(i % 1000);
    // Taking i % 1000 keeps the text to at most five characters, as in 山田999. Columns under 8
    // bytes, such as Blood at 4, get A instead.
    return col.size >= 8 ? text : QStringLiteral("A");
}

inline JetTable everydayTable(const OldTable &layout, int rows)
{
    JetTable table = emptyTable(layout);
    // rows may be 0, which gives the same result as emptyTable.
    for (int i = 0; i < rows; ++i) {
        std::vector<QVariant> row;
        for (int c = 0; c < int(layout.columns.size()); ++c)
            row.push_back(everydayValue(layout, c, i));
        table.rows.push_back(std::move(row));
    }
    return table;
}

} // namespace convtest
