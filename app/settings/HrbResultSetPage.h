#pragma once

#include "app/settings/SettingsHost.h"
#include "gui/controls/PropertyPage.h"

class QCheckBox;
class QRadioButton;

// "検索結果設定": what the postal-code and telephone lookups do with a chosen
// result (WriteMode) and whether one hit is listed too (DspList), in section
// ResultSet.
class CHrbResultSetPage final : public CPropertyPage
{
public:
    enum { IDC_NEVER = 1029, IDC_EMPTY_ONLY = 1030, IDC_ALWAYS = 1031, IDC_LIST = 1032 };

    explicit CHrbResultSetPage(const hrb::app::SettingsHost &host, QWidget *parent = nullptr);

    bool OnInitDialog() override;
    bool OnApply() override;

private:
    void choose(int writeMode);

    int m_nWriteMode = 2;
    bool m_bDspList = false;
    const hrb::app::SettingsHost &m_host;
    bool m_bModified = false;
    QRadioButton *m_radios[3];
    QCheckBox *m_list;
};
