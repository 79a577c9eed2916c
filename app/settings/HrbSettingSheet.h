#pragma once

#include "app/settings/HrbGeneralSetPage.h"
#include "app/settings/HrbGenreSetPage.h"
#include "app/settings/HrbNotifyStateSetPage.h"
#include "app/settings/HrbResultSetPage.h"
#include "gui/controls/ColorPropertySheet.h"

// The tool bar's settings sheet "設定" with its four pages. Each page reads
// its settings when first shown and stores them when OK or Apply reaches
// it; a cancelled sheet stores nothing.
class CHrbSettingSheet final : public CColorPropertySheet
{
public:
    CHrbSettingSheet(
        const QString &caption, QWidget *parent, unsigned int selectPage, const hrb::app::SettingsHost &host);
    ~CHrbSettingSheet() override;

    CHrbGeneralSetPage &generalPage() { return m_generalPage; }
    CHrbGenreSetPage &genrePage() { return m_genrePage; }
    CHrbNotifyStateSetPage &notifyPage() { return m_notifyPage; }
    CHrbResultSetPage &resultPage() { return m_resultPage; }

private:
    // The pages refer to the sheet's own copy, so a host made for the call
    // may go before the sheet does.
    const hrb::app::SettingsHost m_host;
    CHrbGeneralSetPage m_generalPage;
    CHrbGenreSetPage m_genrePage;
    CHrbNotifyStateSetPage m_notifyPage;
    CHrbResultSetPage m_resultPage;
};
