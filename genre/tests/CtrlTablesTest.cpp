// Every genre's control table as the genre creates it in a new data file:
// its columns in order and its one default row.

#include "genre/tests/GenreFixture.h"

using namespace genretest;

namespace {

// One genre's expected control table: its base name, the names of its columns in order, and the
// values of its single default row, all plain Latin-1 strings.
struct CtrlTableCase
{
    // The name without its suffix: the test reads "<table>_CTRL", and the same text names the
    // case, both in failure output and in the instantiation's generated test name, so each must be
    // unique and a valid test name.
    const char *table;
    // Matched against the column names joined by single blanks, so a missing, extra, renamed or
    // moved column fails the case; a blank inside a name could not be told from two names.
    const char *columns; // blank-separated
    // Matched against the whole default row as the fixture's rows() gives it, each value in column
    // order between "|" separators.
    const char *codes; // the default row, "|"-separated
};

// Makes a failing parameter print as its table name rather than as raw bytes.
inline void PrintTo(const CtrlTableCase &c, std::ostream *os)
{
    *os << c.table;
}

// Uses the fixture's data file and password, the new data file the genres' tables were created in.
class CtrlTables : public GenreTest, public ::testing::WithParamInterface<CtrlTableCase>
{
protected:
    // Opens a separate record set on the data file and returns the field names of a SELECT * in
    // field order, one name per field.
    QStringList columnNames(const QString &table)
    {
        CHrbDaoRecordSet set;
        QStringList names;
        // OpenRS is tried only when OpenDB succeeded; either failure returns the single entry
        // "<failed>", so the comparison fails showing that word instead of an empty list.
        if (!set.OpenDB(dataFile.constData(), password.constData())
            || !set.OpenRS(QStringLiteral("SELECT * FROM ") + table))
            return {QStringLiteral("<failed>")};
        // n starts at 0, so when the count is not set the loop adds nothing and the list comes
        // back empty.
        short n = 0;
        set.GetFldCount(&n);
        // Fields are read by index from 0 to n - 1, the order the expected columns string lists
        // them in.
        for (int i = 0; i < n; ++i) {
            QString name;
            set.GetFieldName(i, &name);
            names.append(name);
        }
        // The record set is closed before the database it was opened on.
        set.CloseRS();
        set.CloseDB();
        return names;
    }
};

// Each case checks both the columns and the default row of one table; both checks are EXPECTs, so
// a wrong column list still lets the row be reported.
TEST_P(CtrlTables, ColumnsAndDefaultRowAreTheGenres)
{
    const CtrlTableCase &c = GetParam();
    // For example "PROPERTY_SHARE" reads PROPERTY_SHARE_CTRL, whose columns follow the shares
    // card's field names, the spelling "UnitShrae" included.
    const QString table = QString::fromLatin1(c.table) + QStringLiteral("_CTRL");
    // The names are joined with single blanks and compared as one string, so the failure output
    // shows both whole lists side by side.
    EXPECT_EQ(columnNames(table).join(u' '), QString::fromLatin1(c.columns));
    // Exactly one row is expected: no row, or a second one, fails just as a wrong value does.
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM ") + table), QStringList({QString::fromLatin1(c.codes)}));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(AllGenres, CtrlTables, ::testing::Values(
    CtrlTableCase {"GOLF",
        "Name FromDate ToDate Date CompeName Weather AreaName ScoreIN ScoreOUT Total Ave Memo",
        "2|7|7|1|4|4|4|4|4|4|4|5"},
    CtrlTableCase {"AMFW",
        "Name Division Date AreaName TelNo PostNo Address Memo AmfwName Payment Receipt",
        "2|2|8|4|4|4|4|5|4|4|4"},
    CtrlTableCase {"HOSPITAL_HISTORY",
        "Name Hospital TelNo PostNo Address IllnessDate IllnessHistory IllnessMemo",
        "2|4|4|4|4|1|4|5"},
    // The display choice of the date has no column.
    CtrlTableCase {"HEALTH",
        "Name HealthDay Height Weight BodyFat Eyesight-R Eyesight-L Bloodpressure-U Bloodpressure-D Memo",
        "2|7|4|4|4|4|4|4|4|5"},
    CtrlTableCase {"DIALY",
        "DayDivision Date SettingNotify Weather Temperature Contents Memo",
        "6|1|6|2|4|5|5"},
    CtrlTableCase {"DIPOSIT",
        "FinancialInstitutionName Branch AccountType AccountNo ToTalDepositPayment Name ADayDivision "
        "AccountDay DDayDivision DepositDay DepositDayInt DepositInterval SettingNotify_Dday DTarmDivision "
        "DepositTerm SettingNotify_DTerm RateType Rate Formula AutoContinue Memo",
        "4|4|4|4|4|2|6|1|6|1|1|4|6|6|1|6|4|4|4|6|5"},
    CtrlTableCase {"AUTOPULL",
        "FinancialInstitutionName Branch AccountType AccountNo Purpose Name DayDivision PullDay "
        "PullDayIntervalDay PullDayInterval SettingNotify PullMoney Memo",
        "4|4|4|4|4|2|6|1|1|4|6|4|5"},
    CtrlTableCase {"LOAN",
        "FinancialInstitutionName GarantyWay Name GuarantorCollateral LoanAmount MoneyUse "
        "OrdinaryRePaymentWay OrdinaryRePaymentAmount BDayDivision RePaymentBeginDay SettingNotify_Bday "
        "BonusRePaymantAmount ReDayDivision RePaymentDay Interest RePaymentWay InterestWay Memo",
        "4|2|2|4|4|4|2|4|6|1|6|4|6|1|4|2|2|5"},
    CtrlTableCase {"CREDITCARD",
        "Name Division CompanyName UseCard PayLimit RiboMoney PaymentWay Point CardNo TelNo PostNo Address "
        "UrgentWay Insurance CassingLimit Memo",
        "2|2|4|4|4|4|2|4|4|4|4|4|4|4|4|5"},
    CtrlTableCase {"ADVANCE",
        "Name AdvanceMoney LoanTerm Use Interest RefundWay UseQualification TelNo PostNo Address Memo",
        "2|4|8|4|4|4|4|4|4|4|5"},
    CtrlTableCase {"ACCOUNT",
        "FinancialInstitutionName Branch AccountType AccountNo Name DayDivision AccountDay Balance Memo",
        "4|4|4|4|2|4|1|4|5"},
    CtrlTableCase {"PROPERTY_PLACE",
        "Name DayDivision PurchaseDay PurchaseMoney CurrentPrice LocationTelNo LocationPostNo "
        "LocationAddress PurchaseName PurchaseTelNo PurchasePostNo PurchaseAddress PurchaseArea ClassLand "
        "UseArea BuildingCoverage FloorAreaRatio SiteRight ConstructionConditions PresentCondition "
        "ConnectionRoad PrivateRoadArea Special MunicipalPropertyTax Memo",
        "2|6|1|4|4|4|4|4|4|4|4|4|4|4|4|4|4|4|4|4|4|4|5|4|5"},
    CtrlTableCase {"PROPERTY_BUILDING",
        "Name DayDivision PurchaseDay PurchaseMoney CurrentPrice LocationTelNo LocationPostNo "
        "LocationAddress PurchaseArea PurchaseTelNo PurchasePostNo PurchaseAddress TotalFloorArea "
        "RoomArrangement ConstructionYear BuildingCoverage FloorAreaRatio Structure MunicipalPropertyTax Memo",
        "2|6|1|4|4|4|4|4|4|4|4|4|4|4|4|4|4|4|4|5"},
    CtrlTableCase {"PROPERTY_CLAIM",
        "Name PurchaseDayDivision PurchaseDay ClaimClass RedemptionDayDivision RedemptionDay PropertyNo "
        "PurchaseMoney CurrentPrice Memo",
        "2|6|1|4|6|1|4|4|4|5"},
    CtrlTableCase {"VEHICLE",
        "Maker CarName Type DisplacementVolume Model Name PDayDivision Purchase PurchasePrice Number "
        "VehiclesNo PurchaseArea PurchaseTelNo PurchasePostNo PurchaseAddress RepairArea RepairTelNo "
        "RepairPostNo RepairAddress LCDayDivision LastCarCheckDate NCDayDivision NextCarCheckDate "
        "SettingNotify_Cday LSDayDivision LastCarSchCheckDate NSDayDivision NextCarSchCheckDate "
        "SettingNotify_Sday Memo",
        "4|4|4|4|4|2|6|1|4|4|4|4|4|4|4|4|4|4|4|6|1|6|1|6|6|1|6|1|6|5"},
    CtrlTableCase {"PROPERTY_SHARE",
        "Name DayDivision PurchaseDay CompanyCode Company UnitShrae PurchasePrice PurchaseStockNo "
        "DividendPayment CurrentPrice Memo",
        "2|6|1|4|4|4|4|4|4|4|5"},
    CtrlTableCase {"PROPERTY_PA",
        "Class ArtName Author Name DayDivision PurchaseDay PurchaseMoney CurrentPrice AmountAppraised "
        "PurchasePlace PTelNo PPostNo PAddress JudgmentPlace JTelNo JPostNo JAddress Memo",
        "4|4|4|2|6|1|4|4|4|4|4|4|4|4|4|4|4|5"},
    CtrlTableCase {"PROPERTY_ETC",
        "PreciousName Name PurchaseDay PurchasePlace PTelNo PPostNo PAddress PurchaseMoney CurrentPrice Memo",
        "4|2|7|4|4|4|4|4|4|5"},
    CtrlTableCase {"FAMILY",
        "Name NameReading FamilyRelationship Bloood BirthDayDivision Birthday BirthSettingNotify Age "
        "Constellation TwelveZodiac TelNo PostNo Address PocketNumber Email PassportNo PassDaydivision "
        "PassportLimit PassSettingNotify DriverLicense DriverDayDivision DriverYear DriverSettingNotify "
        "FamilyInsuranceName FamilyInsuranceNo Memo",
        "4|4|2|3|6|1|6|4|3|3|4|4|4|4|4|4|6|1|6|4|6|1|6|4|4|5"},
    // Created field names lose their trailing blanks ("Recipient ").
    CtrlTableCase {"INDIVIDUAL",
        "InsuranceCompany Person PensionName TelNo PostNo Address BondNumber MonthPayment TotalPayment "
        "TotalReceipt CDayDivision ContractDay Contractor RDayDivision ReceiptDay ReceiptDayIntervalDay "
        "ReceiptInterval SettingNotify Recipient Memo",
        "4|4|4|4|4|4|4|4|4|4|6|1|2|6|1|1|4|6|2|5"},
    CtrlTableCase {"LIFE",
        "InsuranceCompany Person TelNo PostNo Address Contents InsuranceName BondNumber Contractor Recipient "
        "Payment PDayDivision PaymentDay SettingNotify_Pday SDayDivision SecurityDay SettingNotify_Dday Memo",
        "4|4|4|4|4|4|4|4|2|2|4|6|1|6|6|1|6|5"},
    CtrlTableCase {"DAMAGE",
        "InsuranceCompany Person TelNo PostNo Address StartDayDivision StartDay DueDayDivision DueDay "
        "SettingNotify_Dday InsuranceKind Contents BondNumber Contractor MonthPayment Memo",
        "4|4|4|4|4|6|4|6|4|6|4|5|4|2|4|5"},
    CtrlTableCase {"QUALIFICATION",
        "QualificationName Name QualificationNo ADayDivision AcquisitionDay VDayDivision ValidityTermDay "
        "ValidityTermIntervalDay ValidityTermInterval SettingNotify_Vday Qualification Memo",
        "4|2|4|6|1|6|1|1|4|6|2|5"},
    CtrlTableCase {"MEMBER",
        "MemberName Affiliation Name No AdmissionDayDivision AdmissionDay UpdateDayDivision UpdateDay "
        "UpdateIntervalDay UpdateInterval SettingNotify_Uday Contents Memo",
        "4|4|2|4|6|1|6|1|1|4|6|5|5"}),
    [](const auto &info) { return std::string(info.param.table); });
// clang-format on

} // namespace
