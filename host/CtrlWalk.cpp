#include "host/CtrlWalk.h"

#include "platform/winmsg/Messages.h"

#include <QWidget>

CCtrlWalk::CCtrlWalk(QObject *parent)
    : QObject(parent)
{
    DepositCheckMessageID();
}

CCtrlWalk::~CCtrlWalk() = default;

void CCtrlWalk::SetCtrlTable(const st_CtrlWalk_Infomation *table)
{
    ClearCtrlTable();
    for (const st_CtrlWalk_Infomation *entry = table; entry && entry->nCtrlID != 0; ++entry)
        m_table.append(*entry);
}

void CCtrlWalk::ClearCtrlTable()
{
    m_table.clear();
    m_items.clear();
}

bool CCtrlWalk::Attach(unsigned int, QWidget *card)
{
    m_card = card;
    m_bChanged = false;
    return true;
}

bool CCtrlWalk::Detach(int *answer)
{
    QuerySave(answer);
    m_card = nullptr;
    return true;
}

bool CCtrlWalk::QuerySave(int *answer) const
{
    if (answer)
        *answer = m_bChanged ? 6 : 7;
    return true;
}

bool CCtrlWalk::CheckValue()
{
    return true;
}

bool CCtrlWalk::CheckAll()
{
    return true;
}

void CCtrlWalk::MoveFocus(bool) { }

void CCtrlWalk::EnsureVisible(QWidget *, QWidget *) { }

QWidget *CCtrlWalk::CurrentControl() const
{
    return nullptr;
}

CHrbCardDateSource::Value CCtrlWalk::GroupDate(int) const
{
    return {};
}

unsigned int CCtrlWalk::DepositCheckMessageID()
{
    return hrb::registerMessage(QStringLiteral("HRB_DIPOSIT_CHKBTNCHANGE"));
}

void CCtrlWalk::OnWindowMessage(unsigned int)
{
    m_bChanged = true;
}

bool CCtrlWalk::eventFilter(QObject *watched, QEvent *event)
{
    return QObject::eventFilter(watched, event);
}
