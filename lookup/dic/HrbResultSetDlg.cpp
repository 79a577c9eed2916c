/*
 * Shows and saves the search-result settings. The constructor reads WriteMode and DspList from the
 * INI file and mirrors them in three radio buttons and a check box, and accept writes them back. A
 * radio click updates m_writeMode at once, while the check box is read only in accept. The dialog
 * closes only when the write succeeds.
 */
#include "lookup/dic/HrbResultSetDlg.h"

#include "lookup/dic/LookupSettings.h"
#include "platform/msgbox/MessageBox.h"
#include "platform/ui/DialogUnits.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
constexpr int kRadioIds[3] = {1029, 1030, 1031};
constexpr int kListCheckId = 1032;
} // namespace

CHrbResultSetDlg::CHrbResultSetDlg(QWidget *parent)
    : QDialog(parent)
    , m_iniPath(hrb::dic::iniPath())
{
    setWindowTitle(QStringLiteral("検索結果設定"));

    const hrb::dic::ResultSettings settings = hrb::dic::readResultSettings(m_iniPath);
    m_writeMode = settings.writeMode;
    m_listFlag = settings.dspList;

    auto *group = new QGroupBox(QStringLiteral("検索結果後の動作"), this);
    auto *groupLayout = new QVBoxLayout(group);
    const QString texts[3] = {QStringLiteral("上書きしない"), QStringLiteral("項目が空の場合に上書きする"),
        QStringLiteral("無条件に上書きする")};
    auto *radioGroup = hrb::addRadioGroup(group, m_radios, texts, kRadioIds);
    for (QRadioButton *radio : m_radios)
        groupLayout->addWidget(radio);
    // The mode is the clicked button's group id plus one, so the value saved is that of the last
    // button clicked.
    connect(radioGroup, &QButtonGroup::idClicked, this, [this](int i) { m_writeMode = i + 1; });
    m_radios[hrb::dic::writeModeButton(m_writeMode)]->setChecked(true);

    m_list = new QCheckBox(QStringLiteral("検索結果が1件の時もリストを表示する"), this);
    hrb::setControlId(m_list, kListCheckId);
    // Only a stored 1 ticks the box. Any other stored value shows the box unticked and is saved as
    // 0 on accept.
    m_list->setChecked(m_listFlag == 1);

    auto *ok = new QPushButton(QStringLiteral("設定"), this);
    hrb::setControlId(ok, 1);
    ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    hrb::setControlId(cancel, 2);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(m_list);
    layout->addLayout(buttons);
}

void CHrbResultSetDlg::accept()
{
    m_listFlag = m_list->isChecked() ? 1 : 0;
    // A non-zero result from writeResultSettings counts as a failed save. The dialog then stays
    // open so the user can try again or cancel.
    if (hrb::dic::writeResultSettings(m_iniPath, {m_writeMode, m_listFlag}) != 0) {
        // Closing as if saved would leave the user believing the old
        // settings were changed.
        hrb::messageBox(
            this, QStringLiteral("設定の保存に失敗しました。"), hrb::MsgButtons::Ok, hrb::MsgIcon::Error);
        return;
    }
    QDialog::accept();
}
