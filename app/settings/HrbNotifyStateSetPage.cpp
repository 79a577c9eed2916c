/*
 * Edits the start-up notification settings that the application holds, keeping them in three
 * members that mirror NotifySettings and handing them back on Apply. The constructor copies the
 * host's values and builds the controls. OnInitDialog fills the combo and spin box with their
 * signals blocked, then checks one radio button and runs its handler, which enables or disables
 * the amount controls. Each handler updates the members and calls compare, which marks the page
 * modified once they differ from what the host reports.
 */
#include "app/settings/HrbNotifyStateSetPage.h"

#include "platform/ui/DialogUnits.h"
#include "platform/ui/InputMode.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>

CHrbNotifyStateSetPage::CHrbNotifyStateSetPage(const hrb::app::SettingsHost &host, QWidget *parent)
    : CPropertyPage(QStringLiteral("通知条件"), parent)
    , m_host(host)
    , m_cmbKind(new QComboBox(this))
    , m_amount(new QSpinBox(this))
{
    // An empty notifySettings gives the struct's defaults: kind 0, amount 0, notifying.
    const hrb::app::NotifySettings app
        = m_host.notifySettings ? m_host.notifySettings() : hrb::app::NotifySettings();
    m_bDoNotNotifyEdit = app.doNotNotify;
    m_nKind = app.kind;
    m_nAmount = app.amount;
    // Whole weeks of days are shown as weeks; no amount stays as it is.
    if (m_nKind == 0 && m_nAmount > 0 && m_nAmount % 7 == 0) {
        m_nAmount /= 7;
        m_nKind = 1;
    }
    // The spin box starts at 1, so amount 0 (the day itself) shows 1 while m_nAmount keeps 0.
    m_nEditAmount = m_nAmount == 0 ? 1 : m_nAmount;

    const QString texts[3] = {QStringLiteral("通知しない"), QStringLiteral("当日に通知する"), QString()};
    const int ids[3] = {IDC_NO_NOTIFY, IDC_SAME_DAY, IDC_BEFORE};
    hrb::addRadioGroup(this, m_radios, texts, ids);
    m_amount->setRange(1, 99);
    hrb::setControlId(m_amount, IDC_AMOUNT);
    hrb::setInputMode(m_amount, hrb::InputMode::None);
    hrb::setControlId(m_cmbKind, IDC_KIND);

    auto *layout = new QGridLayout(this);
    layout->addWidget(m_radios[0], 0, 0, 1, 4);
    layout->addWidget(m_radios[1], 1, 0, 1, 4);
    layout->addWidget(m_radios[2], 2, 0);
    layout->addWidget(m_amount, 2, 1);
    layout->addWidget(m_cmbKind, 2, 2);
    layout->addWidget(new QLabel(QStringLiteral("前に通知する"), this), 2, 3);
    layout->setColumnStretch(4, 1);
    layout->setRowStretch(3, 1);

    connect(m_radios[0], &QRadioButton::clicked, this, [this] { onNoNotify(); });
    connect(m_radios[1], &QRadioButton::clicked, this, [this] { onSameDay(); });
    connect(m_radios[2], &QRadioButton::clicked, this, [this] { onBefore(); });
    connect(m_amount, &QSpinBox::valueChanged, this, [this] { onChange(); });
    connect(m_cmbKind, &QComboBox::currentIndexChanged, this, [this] { onChange(); });
}

bool CHrbNotifyStateSetPage::OnInitDialog()
{
    // The flag and the blockers stop onChange from copying the half-filled controls into the
    // members while the items and values are set.
    m_loading = true;
    {
        const QSignalBlocker kindBlocker(m_cmbKind);
        const QSignalBlocker amountBlocker(m_amount);
        m_cmbKind->addItems({QStringLiteral("日"), QStringLiteral("週間"), QStringLiteral("ヶ月")});
        m_cmbKind->setCurrentIndex(qBound(0, m_nKind, 2));
        m_amount->setValue(m_nEditAmount);
    }
    m_loading = false;
    // The order of the tests picks the radio: a set doNotNotify wins even over an amount, and
    // otherwise any amount means before.
    if (m_bDoNotNotifyEdit) {
        m_radios[0]->setChecked(true);
        onNoNotify();
    } else if (m_nAmount != 0) {
        m_radios[2]->setChecked(true);
        onBefore();
    } else {
        m_radios[1]->setChecked(true);
        onSameDay();
    }
    return true;
}

void CHrbNotifyStateSetPage::onNoNotify()
{
    m_amount->setEnabled(false);
    m_cmbKind->setEnabled(false);
    // Kind and amount are kept, so choosing before again restores them, e.g. {1, 2} stays {1, 2}
    // with the flag set.
    m_bDoNotNotifyEdit = true;
    compare();
}

void CHrbNotifyStateSetPage::onSameDay()
{
    m_amount->setEnabled(false);
    m_cmbKind->setEnabled(false);
    m_bDoNotNotifyEdit = false;
    // Kind is kept; an amount of 0 alone marks the day itself.
    m_nAmount = 0;
    compare();
}

void CHrbNotifyStateSetPage::onBefore()
{
    m_amount->setEnabled(true);
    m_cmbKind->setEnabled(true);
    m_bDoNotNotifyEdit = false;
    // The amount is taken from the controls, so a page opened on the day itself gets 1 from the
    // spin box here.
    onChange();
}

void CHrbNotifyStateSetPage::onChange()
{
    // Ignored while filling and when before is not chosen, so only the before radio writes the
    // controls' values into the members.
    if (m_loading || !m_radios[2]->isChecked())
        return;
    m_nEditAmount = m_amount->value();
    m_nAmount = m_nEditAmount;
    m_nKind = m_cmbKind->currentIndex();
    compare();
}

void CHrbNotifyStateSetPage::compare()
{
    const hrb::app::NotifySettings app
        = m_host.notifySettings ? m_host.notifySettings() : hrb::app::NotifySettings();
    // Only sets the modified flag; going back to the host's values leaves it set.
    if (!(edited() == app))
        SetModified(true);
}

bool CHrbNotifyStateSetPage::OnApply()
{
    // Stores on every Apply that reaches the page, whether or not anything changed.
    if (m_host.setNotifySettings)
        m_host.setNotifySettings(edited());
    SetModified(false);
    return CPropertyPage::OnApply();
}
