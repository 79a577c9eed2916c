/*
 * Builds the edit bar: its eight command numbers are registered by name into m_EditBarIDs, five
 * picture buttons use the first five, and the record bar is created with the other three. Button
 * commands go straight to the main window, and any other command goes to the base bar. On each
 * resize the record bar fills the width right of m_xLeft, centred vertically, or is hidden when
 * the bar is narrower.
 */
#include "gui/controls/EditBar.h"

#include "gui/controls/BitmapButton.h"
#include "gui/controls/IniColor.h"

#include <QPainter>

namespace {

// Each entry pairs a field of st_HrbEditBarIDs with the name under which its number is registered.
const CHrbMenuBar::Command<st_HrbEditBarIDs> kCommands[] = {
    {&st_HrbEditBarIDs::nNewID, "ID_EDIT_NEW"},
    {&st_HrbEditBarIDs::nWriteID, "ID_EDIT_WRITE"},
    {&st_HrbEditBarIDs::nEraseID, "ID_EDIT_ERASE"},
    {&st_HrbEditBarIDs::nCopyID, "ID_EDIT_COPY"},
    {&st_HrbEditBarIDs::nPasteID, "ID_EDIT_PASTE"},
    {&st_HrbEditBarIDs::nRecordFirstID, "ID_RECORD_FIRST"},
    {&st_HrbEditBarIDs::nRecordFinishID, "ID_RECORD_FINISH"},
    {&st_HrbEditBarIDs::nRecordScrollID, "ID_RECORD_SCROLL"},
};

} // namespace

CHrbEditBar::CHrbEditBar(QWidget *parent)
    : CHrbMenuBar(parent, EditBarTag {})
    , m_recordBar(new CHrbRecordBar(this))
{
    // Registration comes first because the buttons and the record bar read the numbers it fills
    // in.
    RegisterCommands(m_EditBarIDs, kCommands);
    const st_HrbEditBarIDs &ids = m_EditBarIDs;
    AddPictureButtons({
        {ids.nNewID, "新しい記録データを作成します。", 20017, 20018, 5},
        {ids.nWriteID, "入力・変更した記録データを保存します。", 20023, 20024},
        {ids.nEraseID, "登録した記録データを削除します。", 20021, 20022},
        {ids.nCopyID, "登録した記録データをコピーします。", 20015, 20016, 5},
        {ids.nPasteID, "コピーした記録データを貼り付けします。", 20019, 20020},
    });

    // The result decides whether resizeEvent places the record bar at all.
    m_bRecordBar = m_recordBar->Create(QRect(0, 0, 10, 10), this, m_EditBarIDs.nRecordScrollID,
        m_EditBarIDs.nRecordFirstID, m_EditBarIDs.nRecordFinishID);
    // Light grey is used when the ini file gives no colour.
    m_crBarBack = ReadIniColor(QStringLiteral("ToolBarBGColor"), QColor(241, 241, 241));
}

CHrbEditBar::~CHrbEditBar() = default;

void CHrbEditBar::SetScrollRange(int nMin, int nMax, bool bRedraw)
{
    m_recordBar->SetScrollRange(nMin, nMax, bRedraw);
}

int CHrbEditBar::SetScrollPos(int nPos, bool bRedraw)
{
    return m_recordBar->SetScrollPos(nPos, bRedraw);
}

hrb::LResult CHrbEditBar::OnCommand(hrb::WParam wParam, hrb::LParam lParam)
{
    const st_HrbEditBarIDs &ids = m_EditBarIDs;
    // Only the five button commands are forwarded, and the record bar's numbers fall through to
    // the base.
    if (wParam == ids.nNewID || wParam == ids.nWriteID || wParam == ids.nEraseID || wParam == ids.nCopyID
        || wParam == ids.nPasteID)
        return hrb::MainWindow::sendCommand(wParam, lParam);
    return CHrbMenuBar::OnCommand(wParam, lParam);
}

void CHrbEditBar::resizeEvent(QResizeEvent *event)
{
    CHrbMenuBar::resizeEvent(event);
    if (!m_bRecordBar)
        return;
    const int cx = width();
    const int cy = height();
    // m_xLeft comes from the base bar and marks where the buttons end.
    if (cx >= m_xLeft) {
        const int h = m_recordBar->firstButton()->height();
        // E.g. width 400 and m_xLeft 200 place the record bar at x 203 with width 194, three
        // pixels inside on each side.
        m_recordBar->setGeometry(m_xLeft + 3, (cy - h) / 2, qMax(0, cx - m_xLeft - 6), h);
        m_recordBar->show();
    } else {
        m_recordBar->hide();
    }
}

void CHrbEditBar::paintEvent(QPaintEvent *)
{
    // Only the background: the edit bar has no logo.
    QPainter painter(this);
    painter.fillRect(rect(), m_crBarBack);
}
