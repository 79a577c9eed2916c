#include "app/settings/HrbSettingSheet.h"

CHrbSettingSheet::CHrbSettingSheet(
    const QString &caption, QWidget *parent, unsigned int selectPage, const hrb::app::SettingsHost &host)
    : CColorPropertySheet(caption, parent, selectPage)
    , m_generalPage(host)
    , m_genrePage(host)
    , m_notifyPage(host)
    , m_resultPage(host)
{
    AddPage(&m_generalPage);
    AddPage(&m_genrePage);
    AddPage(&m_notifyPage);
    AddPage(&m_resultPage);
}

CHrbSettingSheet::~CHrbSettingSheet() = default;
