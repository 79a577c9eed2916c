#pragma once

#include "app/settings/SettingsHost.h"
#include "gui/controls/PropertyPage.h"

class QComboBox;
class QRadioButton;
class QSpinBox;

// "通知条件": how far ahead the notification at start-up looks. The values go
// to the application, which writes them to the INI file at exit.
class CHrbNotifyStateSetPage final : public CPropertyPage
{
public:
    enum { IDC_NO_NOTIFY = 1003, IDC_SAME_DAY = 1005, IDC_BEFORE = 1008, IDC_AMOUNT = 1015, IDC_KIND = 1017 };

    explicit CHrbNotifyStateSetPage(const hrb::app::SettingsHost &host, QWidget *parent = nullptr);

    bool OnInitDialog() override;
    bool OnApply() override;

    // The values being edited.
    hrb::app::NotifySettings edited() const { return {m_nKind, m_nAmount, m_bDoNotNotifyEdit}; }

private:
    void onNoNotify();
    void onSameDay();
    void onBefore();
    void onChange();
    void compare();

    const hrb::app::SettingsHost &m_host;
    QComboBox *m_cmbKind;
    QSpinBox *m_amount;
    QRadioButton *m_radios[3];
    int m_nEditAmount = 1;
    int m_nKind = 0;
    int m_nAmount = 0;
    bool m_bDoNotNotifyEdit = false;
    bool m_loading = false;
};
