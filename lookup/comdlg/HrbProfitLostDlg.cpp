/*
 * Shows the profit-and-loss summary in a read-only grid, with one coloured row per genre and the
 * formatted total below it. SetDBInfo must be called before the dialog is shown, because
 * OnInitDialog runs once from showEvent and uses the stored file, password and record set.
 * GetProfitLostData opens the file and passes a per-genre reader to summarizeProfitLoss.
 * OnInitDialog then fills the grid, and GetFontInfo supplies the plus and minus colours from
 * Hrb.ini.
 */
#include "lookup/comdlg/HrbProfitLostDlg.h"

#include "db/HrbDaoRecordSet.h"
#include "lookup/FormPlace.h"
#include "platform/core/ProgramFolder.h"
#include "platform/grid/CHrbGrid.h"
#include "platform/msgbox/MessageBox.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using hrb::comdlg::ProfitLossGenre;
using hrb::comdlg::ProfitLossSummary;
using hrb::lookup::placeControl;

CHrbProfitLostDlg::CHrbProfitLostDlg(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("簡易損益"));
    setModal(true);

    m_grid = new CHrbGrid(this);
    placeControl(this, m_grid, GridId, QRect(7, 10, 253, 186));
    placeControl(this, new QLabel(QStringLiteral("総額"), this), -1, QRect(159, 207, 15, 8));
    m_total = new QLineEdit(this);
    m_total->setReadOnly(true);
    placeControl(this, m_total, TotalId, QRect(179, 205, 81, 14));
    auto *note = new QLabel(QStringLiteral("表示データはあくまでも参考としての金額です。"), this);
    placeControl(this, note, NoteId, QRect(7, 208, 148, 12));
    // Full-width text runs wider in our font than the form allows for: the
    // note gets a smaller font rather than a broken line.
    QFont noteFont = note->font();
    // The font drops one point per step until the text fits the label or reaches 7 points. For
    // example, if 9 points is too wide, 8 is tried and then 7, and the loop stops at 7 even if the
    // text still overflows.
    while (QFontMetrics(noteFont).horizontalAdvance(note->text()) > note->width() && noteFont.pointSize() > 7)
        noteFont.setPointSize(noteFont.pointSize() - 1);
    note->setFont(noteFont);
    m_close = new QPushButton(QStringLiteral("閉じる"), this);
    m_close->setDefault(true);
    placeControl(this, m_close, 1, QRect(209, 233, 50, 14));
    hrb::lookup::setFormSize(this, 268, 254);

    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);
    // No row stays highlighted: the list is for reading only.
    auto noRow = [this] { m_grid->SelectRow(0); };
    // Each press, release and move sends the selection back to row 0, the fixed title row, so no
    // data row stays selected.
    connect(m_grid, &hrb::FlexGrid::mouseDown, this, noRow);
    connect(m_grid, &hrb::FlexGrid::mouseUp, this, noRow);
    connect(m_grid, &hrb::FlexGrid::mouseMove, this, noRow);
}

CHrbProfitLostDlg::~CHrbProfitLostDlg() = default;

void CHrbProfitLostDlg::SetDBInfo(const QString &dbFile, const QString &password, CHrbDaoRecordSet *recordSet)
{
    m_dbFile = dbFile;
    m_password = password;
    m_recordSet = recordSet;
}

int CHrbProfitLostDlg::DoModal()
{
    // A close by Escape or the window frame also counts as IdCancel, because only accept() gives
    // Accepted.
    return exec() == QDialog::Accepted ? hrb::IdOk : hrb::IdCancel;
}

void CHrbProfitLostDlg::showEvent(QShowEvent *event)
{
    // showEvent runs on every show. Without this flag a second show would append every genre's row
    // again.
    if (!m_initialised) {
        m_initialised = true;
        OnInitDialog();
    }
    QDialog::showEvent(event);
}

int CHrbProfitLostDlg::GetProfitLostData(ProfitLossSummary &summary)
{
    // The summary is cleared first, so the early returns hand back an empty summary rather than
    // the caller's old values.
    summary = {};
    // A summary only reads: it must not leave a new, empty data file behind
    // where the record set would create one.
    if (!m_recordSet || !QFileInfo(m_dbFile).isFile())
        return 0;
    // A return of 0 from here makes OnInitDialog report the failure and leave the grid with only
    // its titles.
    if (!m_recordSet->OpenDB(m_dbFile.toUtf8().constData(), m_password.toUtf8().constData()))
        return 0;
    CHrbDaoRecordSet *rs = m_recordSet;
    summary = hrb::comdlg::summarizeProfitLoss(
        [rs](const ProfitLossGenre &genre) -> std::optional<QList<QStringList>> {
            // A genre whose table is not there yet gets no row.
            if (!rs->OpenRS(genre.sql()))
                return std::nullopt;
            QList<QStringList> records;
            long count = 0;
            // When the count cannot be read, the genre still gets a row, with an empty record list
            // and so a sum of 0. Only a failed OpenRS leaves the genre out.
            if (rs->GetRecCount(&count)) {
                for (long i = 0; i < count; ++i) {
                    QStringList values;
                    // Plain texts: grouped ones would read "1,250" as 1.
                    if (rs->GetRecValue(i, &values, 0))
                        records.append(values);
                }
            }
            // Each genre's query is closed before the next genre opens its own on the same record
            // set.
            rs->CloseRS();
            return records;
        });
    return 1;
}

void CHrbProfitLostDlg::GetFontInfo()
{
    // This runs only after a successful read, so a failed read never reaches readProfitLossColors,
    // which can write default keys into Hrb.ini.
    const hrb::comdlg::ProfitLossColors colors
        = hrb::comdlg::readProfitLossColors(hrb::programPath(QStringLiteral("Hrb.ini")));
    m_plusColor = colors.plus;
    m_minusColor = colors.minus;
}

void CHrbProfitLostDlg::OnInitDialog()
{
    // The grid starts with only the title row. Each InsertItem adds one row, so summary.rows[i]
    // lands on grid row i + 1.
    m_grid->setRows(1);
    m_grid->setFixedRows(1);
    m_grid->setFixedCols(0);
    m_grid->setCols(3);
    m_grid->SetTitleText(0, QStringLiteral("ジャンル名"), hrb::FlexGrid::AlignCenterCenter);
    m_grid->SetTitleText(1, QStringLiteral("項目名"), hrb::FlexGrid::AlignCenterCenter);
    m_grid->SetTitleText(2, QStringLiteral("金額"), hrb::FlexGrid::AlignCenterCenter);

    ProfitLossSummary summary;
    if (!GetProfitLostData(summary)) {
        hrb::messageBox(this, QStringLiteral("簡易損益のデータ取得に失敗しました。"), hrb::MsgButtons::Ok,
            hrb::MsgIcon::Error);
        return;
    }
    GetFontInfo();

    for (int i = 0; i < summary.rows.size(); ++i) {
        const hrb::comdlg::ProfitLossRow &entry = summary.rows.at(i);
        m_grid->InsertItem();
        const int row = i + 1;
        // Only sign 1 takes the plus colour; every other sign takes the minus colour.
        const quint32 color = hrb::toColorRef(entry.sign == 1 ? m_plusColor : m_minusColor);
        m_grid->SetCellText(row, 0, entry.genreLabel);
        m_grid->SetCellText(row, 1, entry.itemLabel);
        // amount() negates borrowings, so a loan sum of 500,000 yen shows as "-500,000" and lowers
        // the total.
        m_grid->SetCellText(
            row, 2, hrb::comdlg::formatAmount(entry.amount()), hrb::FlexGrid::AlignRightCenter);
        for (int col = 0; col < 3; ++col)
            m_grid->SetCellTextColor(row, col, color);
    }
    m_grid->setExtendLastCol(true);
    m_grid->AutoSize(0, m_grid->cols() - 1, false, 0);
    m_grid->setAllowSelection(false);
    m_grid->setExplorerBar(5);
    m_grid->setGridSelectionMode(1);
    m_grid->setGridWordWrap(false);
    m_grid->NoEdit();
    m_grid->SelectRow(0);

    // The total is rounded only once, here. For example, 1,250.5 yen (12505000 units) shows as
    // "1,250", because a half rounds to the even yen.
    m_total->setText(hrb::comdlg::formatAmount(summary.total));
    m_close->setFocus();
}
