#include "gui/controls/EditBar.h"

#include "gui/controls/BitmapButton.h"
#include "gui/controls/IniColor.h"

#include <QPainter>

namespace {

unsigned int reg(const char *name)
{
    return hrb::registerMessage(QString::fromLatin1(name));
}

} // namespace

CHrbEditBar::CHrbEditBar(QWidget *parent)
    : CHrbMenuBar(parent, EditBarTag {})
    , m_recordBar(new CHrbRecordBar(this))
{
    m_EditBarIDs.nNewID = reg("ID_EDIT_NEW");
    m_EditBarIDs.nWriteID = reg("ID_EDIT_WRITE");
    m_EditBarIDs.nEraseID = reg("ID_EDIT_ERASE");
    m_EditBarIDs.nCopyID = reg("ID_EDIT_COPY");
    m_EditBarIDs.nPasteID = reg("ID_EDIT_PASTE");
    m_EditBarIDs.nRecordFirstID = reg("ID_RECORD_FIRST");
    m_EditBarIDs.nRecordFinishID = reg("ID_RECORD_FINISH");
    m_EditBarIDs.nRecordScrollID = reg("ID_RECORD_SCROLL");

    SetSeparator(5, true);
    AddBitmapButton(
        m_EditBarIDs.nNewID, QStringLiteral("新しい記録データを作成します。"), 20017, 20018, 0, 0, true);
    AddBitmapButton(m_EditBarIDs.nWriteID, QStringLiteral("入力・変更した記録データを保存します。"), 20023,
        20024, 0, 0, true);
    AddBitmapButton(
        m_EditBarIDs.nEraseID, QStringLiteral("登録した記録データを削除します。"), 20021, 20022, 0, 0, true);
    SetSeparator(5, true);
    AddBitmapButton(
        m_EditBarIDs.nCopyID, QStringLiteral("登録した記録データをコピーします。"), 20015, 20016, 0, 0, true);
    AddBitmapButton(m_EditBarIDs.nPasteID, QStringLiteral("コピーした記録データを貼り付けします。"), 20019,
        20020, 0, 0, true);

    m_bRecordBar = m_recordBar->Create(QRect(0, 0, 10, 10), this, m_EditBarIDs.nRecordScrollID,
        m_EditBarIDs.nRecordFirstID, m_EditBarIDs.nRecordFinishID);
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
    if (cx >= m_xLeft) {
        const int h = m_recordBar->firstButton()->height();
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
