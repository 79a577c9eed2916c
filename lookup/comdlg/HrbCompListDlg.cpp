/*
 * Runs the company-choice dialog: a name field, a one-column grid of names and five buttons on a
 * fixed form. Every button rebuilds a CompanyListEditor from the grid, applies its rule and
 * mirrors a Done outcome back into the grid. Initialisation waits for the first show, so
 * SetGenreName must come before DoModal. Both leaving paths, OK and reject, save the grid's names
 * and re-enable the main window's calendar, which stays disabled while the dialog is up.
 */
#include "lookup/comdlg/HrbCompListDlg.h"

#include "lookup/FormPlace.h"
#include "lookup/comdlg/CompanyListFile.h"
#include "platform/core/ProgramFolder.h"
#include "platform/grid/CHrbGrid.h"
#include "platform/msgbox/MessageBox.h"
#include "platform/text/TextCodec.h"
#include "platform/ui/InputMode.h"
#include "platform/winmsg/Messages.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPushButton>
#include <QValidator>

namespace {
Q_LOGGING_CATEGORY(lcComDlg, "hrb.comdlg")
} // namespace

using hrb::comdlg::CompanyListEditor;
using hrb::comdlg::CompanyListFile;
using hrb::lookup::placeControl;

namespace {

// Byte limit of a company name in Shift-JIS.
constexpr int kNameLimitBytes = 50;

// Refuses input that would make the text longer than the limit, counted in
// the data file's Shift-JIS bytes.
class SjisLimitValidator final : public QValidator
{
public:
    SjisLimitValidator(int maxBytes, QObject *parent)
        : QValidator(parent)
        , m_maxBytes(maxBytes)
    { }

    State validate(QString &input, int &) const override
    {
        // Invalid rather than Intermediate, so a keystroke or paste that would pass the limit is
        // refused outright.
        return hrb::sjisLength(input) <= m_maxBytes ? Acceptable : Invalid;
    }

private:
    int m_maxBytes;
};

} // namespace

CHrbCompListDlg::CHrbCompListDlg(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("会社選択"));
    setModal(true);

    placeControl(this, new QLabel(QStringLiteral("会社名"), this), -1, QRect(7, 7, 22, 8));
    m_compName = new QLineEdit(this);
    m_compName->setValidator(new SjisLimitValidator(kNameLimitBytes, m_compName));
    // Company names are typed in Japanese: the input method opens in
    // full-width native mode in this field.
    hrb::setInputMode(m_compName, hrb::InputMode::OpenNative);
    placeControl(this, m_compName, NameEditId, QRect(32, 7, 163, 14));
    m_grid = new CHrbGrid(this);
    placeControl(this, m_grid, GridId, QRect(7, 27, 194, 113));

    auto button = [this](const QString &text, int id, const QRect &units) {
        auto *b = new QPushButton(text, this);
        // Only the OK button acts on Enter; the others never become default by focus.
        b->setAutoDefault(false);
        placeControl(this, b, id, units);
        return b;
    };
    QPushButton *add = button(QStringLiteral("追加"), AddId, QRect(7, 143, 37, 14));
    m_update = button(QStringLiteral("更新"), UpdateId, QRect(47, 143, 37, 14));
    m_delete = button(QStringLiteral("削除"), DeleteId, QRect(87, 143, 37, 14));
    // Control IDs 1 and 2 are those of OK and Cancel.
    QPushButton *ok = button(QStringLiteral("確定"), 1, QRect(128, 143, 37, 14));
    ok->setDefault(true);
    QPushButton *close = button(QStringLiteral("閉じる"), 2, QRect(169, 143, 37, 14));
    hrb::lookup::setFormSize(this, 212, 165);

    connect(add, &QPushButton::clicked, this, &CHrbCompListDlg::OnAddBtn);
    connect(m_update, &QPushButton::clicked, this, &CHrbCompListDlg::OnUpdBtn);
    connect(m_delete, &QPushButton::clicked, this, &CHrbCompListDlg::OnDelBtn);
    connect(ok, &QPushButton::clicked, this, &CHrbCompListDlg::OnOK);
    connect(close, &QPushButton::clicked, this, &CHrbCompListDlg::reject);
    connect(m_grid, &hrb::FlexGrid::click, this, &CHrbCompListDlg::OnClickCompList);
    connect(m_grid, &hrb::FlexGrid::dblClick, this, &CHrbCompListDlg::OnDblClickCompList);
}

CHrbCompListDlg::~CHrbCompListDlg()
{
    // Re-enables the calendar when the dialog is destroyed without leaving through OnOK or reject;
    // otherwise enableCalendar sends nothing.
    enableCalendar(true);
}

int CHrbCompListDlg::DoModal()
{
    return exec() == QDialog::Accepted ? hrb::IdOk : hrb::IdCancel;
}

void CHrbCompListDlg::GetChoiceData(QString &number, QString &name) const
{
    number = m_choiceNumber;
    name = m_choiceName;
}

int CHrbCompListDlg::Find(const QString &name) const
{
    return editorFromGrid().find(name);
}

void CHrbCompListDlg::showEvent(QShowEvent *event)
{
    // OnInitDialog runs once, on the first show, and never again when the dialog is shown later.
    if (!m_initialised) {
        m_initialised = true;
        OnInitDialog();
    }
    QDialog::showEvent(event);
}

void CHrbCompListDlg::OnInitDialog()
{
    m_mainWindow = hrb::MainWindow::window();
    const std::optional<QString> path = CompanyListFile::path(hrb::programFolder(), m_genreName);
    // A genre name that fails the path check shows the built-in list instead.
    const QStringList names = path ? CompanyListFile::read(*path).names : CompanyListFile::builtInList();

    // Row 0 is the fixed title row, so grid row r is editor row r and grid row 0 means no choice.
    m_grid->setRows(1);
    m_grid->setFixedRows(1);
    m_grid->setFixedCols(0);
    m_grid->setCols(1);
    m_grid->SetTitleText(0, QStringLiteral("会社名"), hrb::FlexGrid::AlignCenterCenter);
    m_grid->setAllowSelection(false);
    m_grid->setExplorerBar(5);
    m_grid->setGridSelectionMode(1);
    m_grid->setGridWordWrap(false);
    // One column of names: it takes the grid's whole width.
    m_grid->setExtendLastCol(true);
    // InsertItem adds a row and SetCellText fills it; the row of name i is i + 1.
    for (int i = 0; i < names.size(); ++i) {
        m_grid->InsertItem();
        m_grid->SetCellText(i + 1, 0, names.at(i));
    }
    m_grid->NoEdit();
    if (m_grid->rows() > 1)
        m_grid->setIsSelected(1, false);

    enableRowButtons(false);
    // The calendar is disabled only when a main window exists to receive the message.
    if (m_mainWindow)
        enableCalendar(false);
}

// Built anew from the grid on every call, so a sort by the title is taken into account.
CompanyListEditor CHrbCompListDlg::editorFromGrid() const
{
    QStringList names;
    for (int row = m_grid->fixedRows(); row < m_grid->rows(); ++row)
        names.append(m_grid->textMatrix(row, 0));
    return CompanyListEditor(names);
}

void CHrbCompListDlg::OnAddBtn()
{
    const QString name = m_compName->text();
    CompanyListEditor editor = editorFromGrid();
    // An empty or already listed name leaves grid and field unchanged.
    if (editor.add(name) != CompanyListEditor::Outcome::Done)
        return;
    m_grid->InsertItem();
    // The new name always goes into the last row.
    const int row = m_grid->rows() - 1;
    m_grid->SetCellText(row, 0, name);
    m_grid->setIsSelected(row, false);
    m_compName->clear();
}

void CHrbCompListDlg::OnUpdBtn()
{
    // The grid's current row; 0, the title row, yields NoRowChosen.
    const int row = m_grid->row();
    const QString name = m_compName->text();
    CompanyListEditor editor = editorFromGrid();
    switch (editor.update(row, name)) {
    case CompanyListEditor::Outcome::NoRowChosen:
        tellNoRowChosen();
        return;
    case CompanyListEditor::Outcome::Ignored:
        return;
    case CompanyListEditor::Outcome::Done:
        break;
    }
    m_grid->SetCellText(row, 0, name);
    m_grid->setIsSelected(row, false);
    m_compName->clear();
    // Update and delete stay disabled until a data row is clicked again.
    enableRowButtons(false);
}

void CHrbCompListDlg::OnDelBtn()
{
    const int row = m_grid->row();
    CompanyListEditor editor = editorFromGrid();
    if (editor.remove(row) == CompanyListEditor::Outcome::NoRowChosen) {
        tellNoRowChosen();
        return;
    }
    // The grid row is removed only after the editor accepted the row number.
    m_grid->DelItem(row);
    m_grid->setIsSelected(row - 1, false);
    m_compName->clear();
    enableRowButtons(false);
}

void CHrbCompListDlg::OnOK()
{
    const int row = m_grid->row();
    QString number;
    QString name;
    if (editorFromGrid().choose(row, number, name) != CompanyListEditor::Outcome::Done) {
        tellNoRowChosen();
        return;
    }
    m_choiceNumber = number;
    m_choiceName = name;
    // A failed save shows its message box, yet the dialog still closes with the choice.
    WriteFile();
    enableCalendar(true);
    accept();
}

void CHrbCompListDlg::reject()
{
    // Closing without a choice also saves, keeping names added, renamed or deleted.
    WriteFile();
    enableCalendar(true);
    QDialog::reject();
}

void CHrbCompListDlg::OnClickCompList()
{
    // A click on the title row does not fill the field.
    if (!m_grid->inNonFixedCell())
        return;
    m_compName->setText(m_grid->textMatrix(m_grid->row(), 0));
    enableRowButtons(true);
}

void CHrbCompListDlg::OnDblClickCompList()
{
    // A double click on a data row acts as the OK button.
    if (!m_grid->inNonFixedCell() || m_grid->row() <= 0)
        return;
    OnOK();
}

bool CHrbCompListDlg::WriteFile()
{
    const std::optional<QString> path = CompanyListFile::path(hrb::programFolder(), m_genreName);
    const hrb::Status written = path
        ? CompanyListFile::write(*path, editorFromGrid().names())
        : hrb::Status::failure(QStringLiteral("genre name leaves the data folder"));
    if (written.ok())
        return true;
    qCWarning(lcComDlg, "company list of genre \"%s\" not saved: %s", qUtf8Printable(m_genreName),
        qUtf8Printable(written.error()));
    hrb::messageBox(
        this, QStringLiteral("会社情報の登録に失敗しました。"), hrb::MsgButtons::Ok, hrb::MsgIcon::Error);
    return false;
}

void CHrbCompListDlg::enableRowButtons(bool enable)
{
    m_update->setEnabled(enable);
    m_delete->setEnabled(enable);
}

void CHrbCompListDlg::enableCalendar(bool enable)
{
    // Sends only on a change: disabling then enabling sends 0 and then 1, and a further enable
    // from the destructor sends nothing.
    if (enable == !m_calendarDisabled)
        return;
    m_calendarDisabled = !enable;
    // The message is registered by name and its argument carries 1 to enable or 0 to disable.
    hrb::MainWindow::sendCommand(hrb::registerMessage(QStringLiteral("HRB2_CALWND_ENABLE")), enable ? 1 : 0);
}

void CHrbCompListDlg::tellNoRowChosen()
{
    hrb::messageBox(
        this, QStringLiteral("会社情報が選択されていません。"), hrb::MsgButtons::Ok, hrb::MsgIcon::Error);
}
