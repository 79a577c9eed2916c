#pragma once

#include "converter/EarlierFile.h"

#include <QString>
#include <QVariant>

#include <functional>

namespace hrb::conv {

// The position of the progress bar, 0 to 100, as a step goes through its
// records; called once per record.
using ProgressFn = std::function<void(int position)>;

// Conversion step `step` (1 to 15, in the order of conversionSteps()): reads
// the step's earlier tables whole and appends the new records, with their
// sort rows, to the work file in one transaction. False, with the reason in
// *error, when an earlier table is missing or lacks a column the step reads,
// or a record cannot be written; the work file then keeps nothing of the step.
bool convertRecords(int step, EarlierFile &earlier, const QString &workFile, const QString &password,
    const ProgressFn &progress, QString *error);

// A stored value as the text it travels as: the database library's text
// forms, whole numbers in decimal, a Null as an empty text.
QString valueText(const QVariant &value, JetType type);

// The twelve-year animal sign of a birthday text; empty when it is no date.
QString twelveZodiac(const QString &birthday);

} // namespace hrb::conv
