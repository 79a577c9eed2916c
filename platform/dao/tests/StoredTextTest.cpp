/*
 * Checks that readColumn, reading a Memo column, gives the same QString that QString::fromUtf8
 * gives over the same bytes. This holds for every character of the basic plane, for lone
 * surrogates in their three-byte form, and for a list of well-formed and malformed samples. The
 * bytes are bound as a blob and cast to TEXT, so they reach readColumn without being checked. One
 * prepared statement is reset and bound again for each read.
 */
#include "platform/dao/Storage.h"

#include "platform/testing/CaseName.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

namespace {

// A text column read from the file as QString::fromUtf8 reads its bytes,
// whatever they are: the file may hold texts another program wrote.
class StoredText : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
        // Casting the blob parameter to TEXT gives a text column holding the bound bytes.
        ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT CAST(?1 AS TEXT)", -1, &stmt, nullptr), SQLITE_OK);
    }
    void TearDown() override
    {
        sqlite3_finalize(stmt);
        sqlite3_close(db);
    }
    // Resets the shared statement, binds the bytes and reads column 0 as a Memo. SQLITE_TRANSIENT
    // makes SQLite copy the bytes, so the caller's array need not outlive the step. "(no row)"
    // comes back if the step yields no row, so the comparison fails visibly.
    QString read(const QByteArray &bytes)
    {
        sqlite3_reset(stmt);
        sqlite3_bind_blob(stmt, 1, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(stmt) != SQLITE_ROW)
            return QStringLiteral("(no row)");
        const hrb::dao::Variant v = hrb::dao::readColumn(stmt, 0, hrb::dao::FieldType::Memo);
        return v.text();
    }

    sqlite3 *db = nullptr;
    sqlite3_stmt *stmt = nullptr;
};

TEST_F(StoredText, EveryCharacterOfTheBasicPlaneReadsAsQtReadsIt)
{
    // Starts at 1, so U+0000 is not among these cases.
    for (char32_t u = 1; u < 0x10000; ++u) {
        const QByteArray bytes = QString(QChar(char16_t(u))).toUtf8();
        // Lone surrogates have no UTF-8 of their own: their three bytes, as
        // another program may have written them.
        QByteArray raw = bytes;
        if (u >= 0xD800 && u < 0xE000) {
            raw.clear();
            // The three-byte pattern a lead byte of 0xE0 plus the top four bits takes, followed by
            // two continuation bytes of six bits each.
            raw.append(char(0xE0 | (u >> 12)))
                .append(char(0x80 | ((u >> 6) & 0x3F)))
                .append(char(0x80 | (u & 0x3F)));
        }
        // ASCII before and a fixed multi-byte sequence after, so that each character is read in
        // the middle of a text.
        const QByteArray text = "a" + raw + "\xe6\x97\xa5";
        // A failure names the code point in hex.
        ASSERT_EQ(read(text), QString::fromUtf8(text)) << std::hex << unsigned(u);
    }
}

struct BytesCase
{
    const char *name;
    QByteArray bytes;
};
HRB_CASE_FIXTURE(StoredBytes, StoredText, BytesCase)

TEST_P(StoredBytes, ReadAsQtReadsThem)
{
    const QByteArray &bytes = GetParam().bytes;
    EXPECT_EQ(read(bytes), QString::fromUtf8(bytes));
    // Both results must also agree on being null, not only on their characters.
    EXPECT_EQ(read(bytes).isNull(), QString::fromUtf8(bytes).isNull());
}

// The malformed samples must read as Qt reads them, neither refused nor cut short. nul_inside
// passes its length, so the QByteArray keeps the byte after the NUL.
INSTANTIATE_TEST_SUITE_P(Texts, StoredBytes,
    ::testing::Values(BytesCase {"empty", QByteArray("")}, BytesCase {"ascii", QByteArray("Memo 12.5")},
        BytesCase {"japanese", QByteArray("\xe6\x97\xa5\xe8\xa8\x98\xe3\x83\xbb\xe4\xba\x88\xe5\xae\x9a")},
        BytesCase {"half_width_katakana", QByteArray("\xef\xbd\xba\xef\xbe\x8b\xef\xbe\x9f\xef\xbd\xb0")},
        BytesCase {"two_byte", QByteArray("caf\xc3\xa9 \xc2\xb0")},
        BytesCase {"line_breaks", QByteArray("\xe9\x95\xb7\xe3\x81\x84\r\n\xe3\x83\xa1\xe3\x83\xa2")},
        BytesCase {"byte_order_mark_first", QByteArray("\xef\xbb\xbf\xe6\x97\xa5")},
        BytesCase {"byte_order_mark_inside",
            QByteArray("a\xef\xbb\xbf"
                       "b")},
        BytesCase {"four_byte", QByteArray("\xf0\x9f\x98\x80\xe6\x97\xa5")},
        BytesCase {"past_the_last_character", QByteArray("\xf4\x90\x80\x80")},
        BytesCase {"overlong_two_byte",
            QByteArray("\xc0\xaf"
                       "x")},
        BytesCase {"overlong_three_byte",
            QByteArray("\xe0\x80\xaf"
                       "x")},
        BytesCase {"lone_continuation",
            QByteArray("a\x80"
                       "b")},
        BytesCase {"cut_at_the_end", QByteArray("\xe6\x97\xa5\xe6\x97")},
        BytesCase {"cut_before_ascii",
            QByteArray("\xe6\x97"
                       "a")},
        BytesCase {"latin1_bytes", QByteArray("caf\xe9")},
        BytesCase {"byte_ff",
            QByteArray("\xff\xfe"
                       "a")},
        BytesCase {"noncharacter", QByteArray("\xef\xbf\xbe\xef\xb7\x90")},
        BytesCase {"nul_inside", QByteArray("a\0b", 3)}),
    hrb::test::byCaseName);

} // namespace
