/*
 * Builds the settings sheet; its host copy is constructed first, being declared first, so each
 * page binds to that copy.
 */
#include "app/settings/HrbSettingSheet.h"

CHrbSettingSheet::CHrbSettingSheet(
    const QString &caption, QWidget *parent, unsigned int selectPage, const hrb::app::SettingsHost &host)
    : CColorPropertySheet(caption, parent, selectPage)
    , m_host(host)
    , m_generalPage(m_host)
    , m_genrePage(m_host)
    , m_notifyPage(m_host)
    , m_resultPage(m_host)
{
    // The tab order follows these calls.
    AddPage(&m_generalPage);
    AddPage(&m_genrePage);
    AddPage(&m_notifyPage);
    AddPage(&m_resultPage);
}

CHrbSettingSheet::~CHrbSettingSheet() = default;
