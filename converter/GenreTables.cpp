/*
 * Creates a new data file's tables one genre at a time. A fixed list gives each genre its plug-in
 * file, main table, optional detail table and failure message. createTables walks that list in
 * order. For each genre it loads the plug-in, has it create its tables, releases it, and then
 * opens the file again to check that every table the genre needs is there. The first genre that
 * fails ends the run, and its TableFailure carries the genre's message, the plug-in path if
 * loading failed, and the loader's or engine's own text. createAllTables keeps only that message.
 */
#include "converter/GenreTables.h"

#include "db/HrbDaoRecordSet.h"
#include "host/GenreModuleObject.h"
#include "platform/core/ProgramFolder.h"

namespace hrb::conv {

const std::vector<GenreTableSpec> &genreTables()
{
    // Built once, on the first call, and shared by every later call; the order of the entries is
    // the order in which tables are created.
    static const std::vector<GenreTableSpec> genres = {
        {"HrbFamily.so", "FAMILY", nullptr, "家族ジャンルのテーブル作成に失敗しました。"},
        {"HrbHospitalHistory.so", "HOSPITAL_HISTORY", "ILLNESS_HISTORY",
            "通院履歴ジャンルのテーブル作成に失敗しました。"},
        {"HrbCreditCard.so", "CREDITCARD", nullptr, "クレジットジャンルのテーブル作成に失敗しました。"},
        {"HrbAccount.so", "ACCOUNT", nullptr, "口座ジャンルのテーブル作成に失敗しました。"},
        {"HrbDiposit.so", "DIPOSIT", nullptr, "定期ジャンルのテーブル作成に失敗しました。"},
        {"HrbAutoPull.so", "AUTOPULL", nullptr, "自動引落ジャンルのテーブル作成に失敗しました。"},
        {"HrbLife.so", "LIFE", nullptr, "生命保険ジャンルのテーブル作成に失敗しました。"},
        {"HrbIndividual.so", "INDIVIDUAL", nullptr, "個人年金ジャンルのテーブル作成に失敗しました。"},
        {"HrbDamage.so", "DAMAGE", nullptr, "損害保険ジャンルのテーブル作成に失敗しました。"},
        {"HrbDialy.so", "DIALY", nullptr, "日記・予定ジャンルのテーブル作成に失敗しました。"},
        {"HrbVehicle.so", "VEHICLE", nullptr, "資産（車）ジャンルのテーブル作成に失敗しました。"},
        {"HrbPropertyBuilding.so", "PROPERTY_BUILDING", nullptr,
            "資産（建物）ジャンルのテーブル作成に失敗しました。"},
        {"HrbPropertyPlace.so", "PROPERTY_PLACE", nullptr,
            "資産（土地）ジャンルのテーブル作成に失敗しました。"},
        {"HrbPropertyShare.so", "PROPERTY_SHARE", nullptr,
            "資産（株）ジャンルのテーブル作成に失敗しました。"},
        {"HrbPropertyClaim.so", "PROPERTY_CLAIM", nullptr,
            "資産（債権）ジャンルのテーブル作成に失敗しました。"},
        {"HrbPropertyPa.so", "PROPERTY_PA", nullptr,
            "資産（美術品・宝飾品）ジャンルのテーブル作成に失敗しました。"},
        {"HrbLoan.so", "LOAN", nullptr, "借入金ジャンルのテーブル作成に失敗しました。"},
        {"HrbAdvance.so", "ADVANCE", nullptr, "貸付金ジャンルのテーブル作成に失敗しました。"},
        {"HrbAmfw.so", "AMFW", "AMFW_LIST", "冠婚葬祭ジャンルのテーブル作成に失敗しました。"},
        {"HrbGolf.so", "GOLF", "GOLF_COURCE", "ゴルフジャンルのテーブル作成に失敗しました。"},
        {"HrbHealth.so", "HEALTH", nullptr, "健康状態ジャンルのテーブル作成に失敗しました。"},
        {"HrbMember.so", "MEMBER", nullptr, "メンバージャンルのテーブル作成に失敗しました。"},
        {"HrbPropertyEtc.so", "PROPERTY_ETC", nullptr, "資産(その他)ジャンルのテーブル作成に失敗しました。"},
        {"HrbQualification.so", "QUALIFICATION", nullptr, "資格ジャンルのテーブル作成に失敗しました。"},
    };
    return genres;
}

QStringList tablesOf(const GenreTableSpec &genre)
{
    const QString t = QString::fromLatin1(genre.table);
    // For example, GOLF with detail GOLF_COURCE gives GOLF, GOLF_CTRL, GOLF_PRINT_CTRL, GOLF_SORT
    // and GOLF_COURCE, while FAMILY gives only its four.
    QStringList tables {
        t, t + QStringLiteral("_CTRL"), t + QStringLiteral("_PRINT_CTRL"), t + QStringLiteral("_SORT")};
    if (genre.detail)
        tables.append(QString::fromLatin1(genre.detail));
    return tables;
}

namespace {

// The plug-in's table creation reports no failure of its own, so the file
// is looked at afterwards: empty when every table is there, else what the
// engine said.
QString tablesMissing(const QString &dataFile, const QString &password, const QStringList &tables)
{
    CHrbDaoRecordSet db;
    if (!db.OpenDB(dataFile.toUtf8().constData(), password.toUtf8().constData()))
        return QString::fromUtf8(db.GetErrorMsg());
    QString missing;
    for (const QString &t : tables) {
        // Only a result of exactly 1 counts as present, and the loop stops at the first missing
        // table, so the text names a single table.
        if (db.GetTableInfo(t.toLatin1().constData()) != 1) {
            missing = QStringLiteral("table %1 not made: %2").arg(t, QString::fromUtf8(db.GetErrorMsg()));
            break;
        }
    }
    // Reached whether a table was missing or not; an open that failed has already returned without
    // closing.
    db.CloseDB();
    return missing;
}

TableFailure createGenre(const GenreTableSpec &genre, const QString &dataFile, const QString &password)
{
    const QString message = QString::fromUtf8(genre.failure);
    const QString path = programPath(QString::fromLatin1(genre.module));
    CHrbGenreModuleObject module;
    if (module.LoadModule(path) != HRBGM_OK)
        return {message, path, module.LoadError()};
    // SafeDB takes non-const pointers, so the UTF-8 bytes are held in local arrays that outlive
    // the call.
    QByteArray file = dataFile.toUtf8();
    QByteArray key = password.toUtf8();
    const int result = module.SafeDB(file.data(), key.data());
    // The module is closed and released before tablesMissing opens the file on its own.
    module.DatabaseClose();
    module.ReleaseModule();
    // Checked before SafeDB's result, so a missing table reports the engine's text even when
    // SafeDB also failed; the path is left empty because the plug-in did load.
    if (const QString missing = tablesMissing(dataFile, password, tablesOf(genre)); !missing.isEmpty())
        return {message, QString(), missing};
    if (result != HRBGM_OK)
        return {message, QString(), QStringLiteral("table creation answered %1").arg(result)};
    return {};
}

} // namespace

TableFailure createTables(const QString &dataFile, const QString &password)
{
    for (const GenreTableSpec &genre : genreTables()) {
        // Every list entry has a non-empty message, so an empty message means that genre's tables
        // were made.
        if (TableFailure failure = createGenre(genre, dataFile, password); !failure.message.isEmpty())
            return failure;
    }
    return {};
}

QString createAllTables(const QString &dataFile, const QString &password)
{
    // An empty string means every genre succeeded.
    return createTables(dataFile, password).message;
}

} // namespace hrb::conv
