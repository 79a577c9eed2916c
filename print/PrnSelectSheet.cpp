/*
 * Runs the print-conditions property sheet. Its catalog page is filled from the module's
 * _PRINT_CTRL table and its choices are written back there, while its chronology page only passes
 * date settings through. OnInitDialog reads the table before the base sheet initialises, so the
 * module, data file, password, reset and catalog-availability setters must be called first.
 * initGenrePage and updateDB each open their own record set and close it before returning, and
 * writeTogether puts the two column updates in one transaction. m_printKind holds 1 for the
 * catalog, or 2 or 3 for the chronology by its form; it is set at init and by OnCommand.
 */
#include "print/PrnSelectSheet.h"

#include "print/CatalogData.h"
#include "print/PrintMessages.h"

#include "db/HrbDaoRecordSet.h"
#include "platform/dao/Connection.h"

#include <QEvent>
#include <QFile>
#include <QMouseEvent>
#include <QPushButton>

namespace hrb::print {

namespace {

// The sort number of a row: its value as one byte, its position when that is 0.
QList<int> sortNumbersOf(const QStringList &texts)
{
    QList<int> numbers;
    for (int j = 0; j < texts.size(); ++j) {
        // Only the low byte is kept, and 0 (also what toInt gives for non-numeric text) falls back
        // to the position: ["0", "3", "300"] gives [1, 3, 44].
        const int value = texts[j].trimmed().toInt() & 0xFF;
        numbers.append(value == 0 ? j + 1 : value);
    }
    return numbers;
}

// Writes two columns of the open record set together or not at all, so a
// failure half-way leaves neither the order nor the flags of the choice.
bool writeTogether(
    CHrbDaoRecordSet &set, int first, QStringList firstValues, int second, QStringList secondValues)
{
    hrb::dao::Connection *connection = set.m_pDaoDB ? set.m_pDaoDB->connection() : nullptr;
    // Without a connection or a begun transaction nothing is written and false is returned.
    if (!connection || !connection->begin())
        return false;
    // If either update fails, the transaction is rolled back, including a first update that
    // already succeeded, so both columns keep their old values.
    if (set.UpdateRecValue(first, &firstValues) != 1 || set.UpdateRecValue(second, &secondValues) != 1) {
        connection->rollback();
        return false;
    }
    // The result of the commit decides success.
    return bool(connection->commit());
}

} // namespace

CHrbPrnSelectSheet::CHrbPrnSelectSheet(QWidget *parent, int page)
    : CColorPropertySheet(QStringLiteral("印刷条件設定"), parent, page == 1 ? 1 : 0)
    , m_pageToOpen(page == 1 ? 1 : 0)
{
    AddPage(&m_catalog);
    AddPage(&m_chronology);
    if (QPushButton *apply = GetButton(ID_APPLY_NOW))
        apply->hide();
    // eventFilter swallows right-button releases on OK and Cancel.
    for (ButtonId id : {IDOK, IDCANCEL}) {
        if (QPushButton *button = GetButton(id))
            button->installEventFilter(this);
    }
}

CHrbPrnSelectSheet::~CHrbPrnSelectSheet() = default;

void CHrbPrnSelectSheet::setDataBaseInfo(const QString &dataFile, const QString &password)
{
    m_dataFile = dataFile;
    m_password = password;
}

void CHrbPrnSelectSheet::setActivePage(int lastPrintKind)
{
    // Kind 1 leaves the chronology form as it is; kind 3 picks form 1, and any other kind picks
    // form 0.
    if (lastPrintKind != 1)
        m_chronology.setForm(lastPrintKind == 3 ? 1 : 0);
}

void CHrbPrnSelectSheet::setDateInfo(
    int year, int month, const QString &start, const QString &end, int periodKind)
{
    m_chronology.setDateInfo(year, month, start, end, periodKind);
}

void CHrbPrnSelectSheet::getDateInfo(
    int &year, int &month, QString &start, QString &end, int &periodKind) const
{
    m_chronology.getDateInfo(year, month, start, end, periodKind);
}

bool CHrbPrnSelectSheet::getPreview() const
{
    if (m_printKind == 1)
        return m_catalog.preview();
    if (m_printKind == 2 || m_printKind == 3)
        return m_chronology.preview();
    // Before OnInitDialog m_printKind is 0, so no preview is reported.
    return false;
}

bool CHrbPrnSelectSheet::initGenrePage()
{
    m_catalog.setGenreCaption(m_genreName);
    CHrbDaoRecordSet set;
    const QByteArray file = QFile::encodeName(m_dataFile);
    const QByteArray password = m_password.toUtf8();
    if (set.OpenDB(file.constData(), password.constData()) != 1) {
        showMessage(QStringLiteral("データベースのオープンに失敗しました。"), MsgIcon::Error);
        return false;
    }
    auto failWith = [&set](const QString &text, MsgIcon icon) {
        set.CloseRS();
        set.CloseDB();
        showMessage(text, icon);
        return false;
    };
    // The module id is checked before it goes into the quoted table name of the query; a failed
    // check reports the same open failure.
    if (!isSafeTableStem(m_moduleId)
        || set.OpenRS(QStringLiteral("SELECT * FROM \"%1_PRINT_CTRL\"").arg(m_moduleId)) != 1)
        return failWith(QStringLiteral("データベースのオープンに失敗しました。"), MsgIcon::Error);
    long count = 0;
    // An empty table means the genre has no print fields. That gives an information message, and
    // run then returns 0.
    if (set.GetRecCount(&count) != 1 || count < 1)
        return failWith(QStringLiteral("レコードが存在しません"), MsgIcon::Information);
    QStringList captions;
    // Column 1 holds the captions and sets how many rows the page shows.
    if (set.GetRecValue(1, &captions, 0) != 1)
        return failWith(QStringLiteral("データの取得に失敗しました。"), MsgIcon::Error);

    QList<int> flags;
    QList<int> numbers;
    if (m_reset) {
        QStringList defaults;
        if (set.GetRecValue(3, &defaults, 0) != 1)
            return failWith(QStringLiteral("データの取得に失敗しました。"), MsgIcon::Error);
        // On reset, column 3 holds the default sort numbers. They and all-ticked flags are written
        // to columns 4 and 2 at once, before the page is shown.
        numbers = sortNumbersOf(defaults);
        QStringList ones;
        for (int j = 0; j < captions.size(); ++j) {
            flags.append(1);
            ones.append(QStringLiteral("1"));
        }
        if (!writeTogether(set, 4, defaults, 2, ones))
            return failWith(QStringLiteral("データの更新に失敗しました。"), MsgIcon::Error);
    } else {
        QStringList flagTexts;
        QStringList numberTexts;
        if (set.GetRecValue(2, &flagTexts, 0) != 1 || set.GetRecValue(4, &numberTexts, 0) != 1)
            return failWith(QStringLiteral("データの取得に失敗しました。"), MsgIcon::Error);
        for (const QString &text : std::as_const(flagTexts))
            flags.append(text.trimmed().toInt() != 0 ? 1 : 0);
        numbers = sortNumbersOf(numberTexts);
    }
    set.CloseRS();
    set.CloseDB();
    // The record set is closed before the page is filled, so nothing stays open while the sheet
    // runs.
    m_catalog.setItems(captions, flags, numbers);
    return true;
}

bool CHrbPrnSelectSheet::updateDB()
{
    QStringList flags;
    QStringList numbers;
    const QList<int> printFlags = m_catalog.printFlags();
    const QList<int> sortNumbers = m_catalog.sortNumbers();
    // Rows follow the flag list; a missing sort number becomes 0.
    for (int j = 0; j < printFlags.size(); ++j) {
        flags.append(printFlags[j] ? QStringLiteral("1") : QStringLiteral("0"));
        numbers.append(QString::number(sortNumbers.value(j)));
    }
    CHrbDaoRecordSet set;
    const QByteArray file = QFile::encodeName(m_dataFile);
    const QByteArray password = m_password.toUtf8();
    if (set.OpenDB(file.constData(), password.constData()) != 1 || !isSafeTableStem(m_moduleId)
        || set.OpenRS(QStringLiteral("SELECT * FROM \"%1_PRINT_CTRL\"").arg(m_moduleId)) != 1) {
        // CloseDB is called even when OpenDB itself failed.
        set.CloseDB();
        showMessage(QStringLiteral("データベースのオープンに失敗しました。"), MsgIcon::Error);
        return false;
    }
    // Flags go to column 2 before sort numbers go to column 4; a failure in either leaves both
    // unchanged.
    const bool written = writeTogether(set, 2, flags, 4, numbers);
    set.CloseRS();
    set.CloseDB();
    if (!written) {
        showMessage(QStringLiteral("データ更新に失敗しました。"), MsgIcon::Error);
        return false;
    }
    return true;
}

bool CHrbPrnSelectSheet::OnInitDialog()
{
    // The genre is read before the base sheet initialises. On failure, m_initFailed tells run not
    // to show the sheet.
    if (m_catalogAvailable && !initGenrePage()) {
        m_initFailed = true;
        return false;
    }
    CColorPropertySheet::OnInitDialog();
    if (!m_catalogAvailable)
        GetTabControl().setTabEnabled(0, false);
    // Opening on the catalog page gives kind 1; opening on the chronology page gives kind 3 for
    // form 1 and kind 2 otherwise.
    m_printKind = m_pageToOpen == 0 ? 1 : (m_chronology.form() == 1 ? 3 : 2);
    return true;
}

bool CHrbPrnSelectSheet::OnCommand(hrb::WParam wParam, hrb::LParam lParam)
{
    // Command 1025 selects the catalog kind and is consumed.
    if (wParam == 1025) {
        m_printKind = 1;
        return true;
    }
    if (wParam == 1026) {
        // Command 1026 takes the chronology kind from the page's current form, so a later form
        // change is only picked up by another 1026.
        m_printKind = m_chronology.form() == 1 ? 3 : 2;
        return true;
    }
    return CColorPropertySheet::OnCommand(wParam, lParam);
}

bool CHrbPrnSelectSheet::eventFilter(QObject *watched, QEvent *event)
{
    // Only right-button releases are dropped; every other event goes to the base filter.
    if (event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::RightButton)
        return true;
    return CColorPropertySheet::eventFilter(watched, event);
}

int CHrbPrnSelectSheet::run()
{
    // OnInitDialog returns false only through initGenrePage, which also sets m_initFailed; in that
    // case 0 is returned without DoModal.
    if (!OnInitDialog() && m_initFailed)
        return 0;
    return DoModal();
}

} // namespace hrb::print
