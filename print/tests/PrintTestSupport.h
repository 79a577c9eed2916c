#pragma once

#include "print/PrintJob.h"

#include <QByteArray>
#include <QPageLayout>
#include <QString>
#include <QStringList>

#include <memory>

class QPrinter;

namespace hrb::print::test {

// A small genre "PETS" in a fresh data file: No, 名前, 誕生日, 通知, 価格,
// 備考 as its print fields, in that default order.
extern const char *const kPetsCatalogSql;
bool createPetsGenre(const QString &dataFile, const QByteArray &password);
// Appends one record: name, western-display birthday, notify flag and
// interval, price, memo.
bool addPet(const QString &dataFile, const QByteArray &password, const QStringList &values);
// Column k of every row of an SQL text.
QStringList column(const QString &dataFile, const QByteArray &password, const QString &sql, int k);
bool writeColumn(
    const QString &dataFile, const QByteArray &password, const QString &sql, int k, QStringList values);

// A PDF printer on A4 without margins, so the page is 2100 x 2970 units.
std::unique_ptr<QPrinter> pdfPrinter(
    const QString &path, QPageLayout::Orientation orientation = QPageLayout::Portrait);
int pdfPageCount(const QString &path);
QString pdfText(const QString &path, int page);
// Renders one page to <build>/screenshots/<name>.png and copies the PDF
// beside it; returns the PNG's path or an empty text.
QString savePage(const QString &pdf, int page, const QString &name);

} // namespace hrb::print::test
