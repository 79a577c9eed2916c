#pragma once

#include "platform/dao/Connection.h"
#include "platform/testing/EncryptedPage.h"

#include <QByteArray>
#include <QString>

#include <sqlite3.h>

namespace hrb::test {

// Damage that opens, passes the header and schema checks and reads without
// an error, so that a copy of the file takes it for data: only a read of
// every page finds it.
enum class CraftedPages {
    // Table M holds one memo of about 17 KB, four overflow pages; their
    // chain loops on the last page but one, so the memo reads with its last
    // 4 KB replaced by the 4 KB before them.
    LoopingMemo,
    // Table U's root page is set to that of table T: U reads as T's rows.
    SharedRoot,
};

namespace crafted {

inline QByteArray memoOfPages()
{
    QByteArray memo;
    for (char part : {'A', 'B', 'C', 'D'})
        memo += QByteArray(4000, part);
    return memo + QByteArray(1000, 'E');
}

inline qint64 number(hrb::dao::Connection &c, const char *pragma)
{
    qint64 value = -1;
    return c.pragmaNumber(pragma, &value) ? value : -1;
}

inline quint32 nextOverflowPage(const QByteArray &plain)
{
    return quint32(quint8(plain[0])) << 24 | quint32(quint8(plain[1])) << 16 | quint32(quint8(plain[2])) << 8
        | quint32(quint8(plain[3]));
}

} // namespace crafted

// Adds the damage to an existing data file that opens with key and holds
// table T (in the program's form), written through the engine and then
// patched page by page. False, and the step in *why, when a step fails.
inline bool addCraftedPages(const QString &file, const QByteArray &key, CraftedPages kind, QString *why)
{
    hrb::dao::Connection c;
    if (!c.open(file, key)) {
        *why = QStringLiteral("does not open");
        return false;
    }
    auto run = [&](const QString &jetSql) {
        const hrb::dao::Result r = c.execute(jetSql);
        if (!r)
            *why = jetSql + QStringLiteral(": ") + r.text();
        return r.ok();
    };
    if (kind == CraftedPages::SharedRoot) {
        if (!run(QStringLiteral("CREATE TABLE [U] ([Name] LONGTEXT COLLATE NOCASE)"))
            || !run(QStringLiteral("INSERT INTO U VALUES ('u0')")))
            return false;
        // The program's handles refuse to write the schema table itself.
        sqlite3_db_config(c.handle(), SQLITE_DBCONFIG_DEFENSIVE, 0, nullptr);
        if (sqlite3_exec(c.handle(),
                "PRAGMA writable_schema=ON;"
                "UPDATE sqlite_master SET rootpage = (SELECT rootpage FROM sqlite_master WHERE name = 'T')"
                " WHERE name = 'U';"
                "PRAGMA writable_schema=OFF",
                nullptr, nullptr, nullptr)
            != SQLITE_OK) {
            *why = c.lastError();
            return false;
        }
        return true;
    }
    // With no free page, each page the memo needs is added at the end of the
    // file, in the order of its chain.
    if (crafted::number(c, "freelist_count") != 0) {
        *why = QStringLiteral("the file has free pages");
        return false;
    }
    if (!run(QStringLiteral("CREATE TABLE [M] ([Memo] LONGTEXT COLLATE NOCASE)")))
        return false;
    const qint64 before = crafted::number(c, "page_count");
    if (!run(QStringLiteral("INSERT INTO M VALUES ('%1')").arg(QString::fromLatin1(crafted::memoOfPages()))))
        return false;
    const qint64 last = crafted::number(c, "page_count");
    const int pageSize = int(crafted::number(c, "page_size"));
    c.close();
    if (last - before < 3) {
        *why = QStringLiteral("the memo took %1 pages").arg(last - before);
        return false;
    }
    for (qint64 page = before + 1; page <= last; ++page) {
        QByteArray plain;
        if (!rewritePage(file, key, pageSize, page, {}, &plain)
            || crafted::nextOverflowPage(plain) != (page == last ? 0 : quint32(page + 1))) {
            *why = QStringLiteral("page %1 is not the memo's chain").arg(page);
            return false;
        }
    }
    const qint64 looping = last - 1;
    return rewritePage(file, key, pageSize, looping, [looping](QByteArray &plain) {
        for (int i = 0; i < 4; ++i)
            plain[i] = char((looping >> (8 * (3 - i))) & 0xff);
    });
}

} // namespace hrb::test
