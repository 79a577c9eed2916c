/*
 * Edits the lookups' WriteMode and DspList in Hrb.ini. OnInitDialog reads both and checks the
 * matching controls, any click marks the page modified, and OnApply writes both only after such a
 * click.
 */
#include "app/settings/HrbResultSetPage.h"

#include "lookup/dic/LookupSettings.h"
#include "platform/msgbox/MessageBox.h"
#include "platform/ui/DialogUnits.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

CHrbResultSetPage::CHrbResultSetPage(const hrb::app::SettingsHost &host, QWidget *parent)
    : CPropertyPage(QStringLiteral("検索結果設定"), parent)
    , m_host(host)
{
    auto *box = new QGroupBox(QStringLiteral("検索結果"), this);
    auto *boxLayout = new QVBoxLayout(box);
    // Every mode the lookups know has its button, so the page always shows
    // the mode in force.
    const QString texts[3] = {QStringLiteral("設定しない"), QStringLiteral("項目が空の場合に設定する"),
        QStringLiteral("無条件に設定する")};
    const int ids[3] = {IDC_NEVER, IDC_EMPTY_ONLY, IDC_ALWAYS};
    auto *group = hrb::addRadioGroup(box, m_radios, texts, ids);
    for (QRadioButton *radio : m_radios)
        boxLayout->addWidget(radio);
    // The clicked button's group id plus one becomes the write mode, so the three buttons give
    // modes 1 to 3.
    connect(group, &QButtonGroup::idClicked, this, [this](int i) { choose(i + 1); });
    m_list = new QCheckBox(QStringLiteral("検索結果が1件の時もリストを表示する"), this);
    hrb::setControlId(m_list, IDC_LIST);
    // The check box keeps the current mode and only marks the page modified; its state is read at
    // apply time.
    connect(m_list, &QCheckBox::clicked, this, [this] { choose(m_nWriteMode); });

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(box);
    layout->addWidget(m_list);
    layout->addStretch(1);
}

bool CHrbResultSetPage::OnInitDialog()
{
    // Missing keys read as the values in force everywhere.
    const hrb::dic::ResultSettings settings = hrb::dic::readResultSettings(m_host.iniFile());
    m_nWriteMode = settings.writeMode;
    m_bDspList = settings.dspList != 0;
    // writeModeButton turns the mode into a button index, e.g. mode 1 checks IDC_NEVER.
    m_radios[hrb::dic::writeModeButton(m_nWriteMode)]->setChecked(true);
    m_list->setChecked(m_bDspList);
    return true;
}

void CHrbResultSetPage::choose(int writeMode)
{
    m_nWriteMode = writeMode;
    SetModified(true);
    // Kept apart from the sheet's flag so that OnApply writes only after a click; a sheet that is
    // opened and confirmed writes nothing.
    m_bModified = true;
}

bool CHrbResultSetPage::OnApply()
{
    if (m_bModified) {
        m_bDspList = m_list->isChecked();
        // A nonzero result is a failed write: a box is shown, Apply is refused and m_bModified
        // stays set, so a later Apply tries again.
        if (hrb::dic::writeResultSettings(m_host.iniFile(), {m_nWriteMode, m_bDspList ? 1 : 0}) != 0) {
            hrb::messageBox(
                this, QStringLiteral("設定の保存に失敗しました。"), hrb::MsgButtons::Ok, hrb::MsgIcon::Error);
            SetModified(false);
            return false;
        }
        m_bModified = false;
    }
    return CPropertyPage::OnApply();
}
