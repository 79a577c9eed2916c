#pragma once

#include "app/settings/SettingsHost.h"
#include "gui/controls/PropertyPage.h"

class QLineEdit;
class QPushButton;

// "全体": the backup folder and file name offered by the backup and restore
// commands (section Setting), and the change of the login password.
class CHrbGeneralSetPage final : public CPropertyPage
{
public:
    // Control numbers.
    enum {
        IDC_FOLDER = 1001,
        IDC_FILE = 1002,
        IDC_BROWSE = 1004,
        IDC_OLD = 1006,
        IDC_NEW = 1009,
        IDC_CONFIRM = 1012
    };

    explicit CHrbGeneralSetPage(const hrb::app::SettingsHost &host, QWidget *parent = nullptr);

    bool OnInitDialog() override;
    bool OnApply() override;

    // Longest password the edits take.
    static constexpr int MaxPassword = 14;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void markModified();
    void browse();
    bool checkFileName(const QString &name);
    bool checkFolderName(const QString &folder);
    bool saveBackupSettings(const QString &folder, const QString &name);
    // 1 changed, 0 nothing to change, -1 refused (told and focused).
    int changePassword();
    bool refuse(QWidget *focus, const QString &text, bool error = true);

    const hrb::app::SettingsHost &m_host;
    bool m_bModified = false;
    QLineEdit *m_folder;
    QLineEdit *m_file;
    QPushButton *m_browse;
    QLineEdit *m_old;
    QLineEdit *m_new;
    QLineEdit *m_confirm;
};
