/*
 * Builds the property page for the backup folder and file name kept in the INI file's Setting
 * section and for the login password kept in the data file. OnInitDialog fills the backup fields,
 * edits and browsing set m_bModified, and OnApply then checks the file name and folder, saves both
 * to the INI file and changes the password, stopping at the first refusal, which tells the user
 * and focuses the field.
 */
#include "app/settings/HrbGeneralSetPage.h"

#include "gui/controls/ColorPropertySheet.h"
#include "platform/datetime/DateTime.h"
#include "platform/ini/IniFile.h"
#include "platform/msgbox/MessageBox.h"
#include "platform/ui/DialogUnits.h"

#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

const QString kSetting = QStringLiteral("Setting");
const QString kHrb = QStringLiteral(".hrb");
// Characters a file name may not hold, in the order the message lists them.
const QString kFileForbidden = QStringLiteral("\\/:,;*?\"<>|");
// The same for the folder; "/" separates folders here and is allowed.
const QString kFolderForbidden = QStringLiteral(",;*?\"<>|");
const QString kSaveFailed = QStringLiteral("設定の保存に失敗しました。");
const QString kPasswordChangeFailed = QStringLiteral("パスワードの変更に失敗しました。");

// A maxLength of 0 sets no limit, as for the new-password edit, whose overlong text is reported on
// leaving the field instead.
QLineEdit *passwordEdit(QWidget *parent, int id, int maxLength)
{
    auto *edit = new QLineEdit(parent);
    edit->setEchoMode(QLineEdit::Password);
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    hrb::setControlId(edit, id);
    return edit;
}

} // namespace

CHrbGeneralSetPage::CHrbGeneralSetPage(const hrb::app::SettingsHost &host, QWidget *parent)
    : CPropertyPage(QStringLiteral("全体"), parent)
    , m_host(host)
{
    auto *backup = new QGroupBox(QStringLiteral("バックアップ"), this);
    m_folder = new QLineEdit(backup);
    hrb::setControlId(m_folder, IDC_FOLDER);
    m_browse = new QPushButton(QStringLiteral("参照..."), backup);
    hrb::setControlId(m_browse, IDC_BROWSE);
    m_file = new QLineEdit(backup);
    hrb::setControlId(m_file, IDC_FILE);
    // Room for a usual path (the program folder's data folder under a home
    // folder) without scrolling; the sheet grows to hold it.
    m_folder->setMinimumWidth(m_folder->fontMetrics().horizontalAdvance(QString(48, u'x')));
    auto *folderRow = new QHBoxLayout;
    folderRow->addWidget(m_folder, 1);
    folderRow->addWidget(m_browse);
    // A folder path is long: its field has a row of its own, as wide as the
    // page, below its label.
    auto *folderLabel = new QLabel(QStringLiteral("フォルダ："), backup);
    folderLabel->setBuddy(m_folder);
    auto *backupForm = new QFormLayout(backup);
    backupForm->addRow(folderLabel);
    backupForm->addRow(folderRow);
    backupForm->addRow(QStringLiteral("ファイル名："), m_file);

    auto *password = new QGroupBox(QStringLiteral("パスワード"), this);
    m_old = passwordEdit(password, IDC_OLD, MaxPassword);
    m_new = passwordEdit(password, IDC_NEW, 0);
    m_confirm = passwordEdit(password, IDC_CONFIRM, MaxPassword);
    auto *passwordForm = new QFormLayout(password);
    passwordForm->addRow(QStringLiteral("旧パスワード："), m_old);
    passwordForm->addRow(QStringLiteral("新パスワード："), m_new);
    passwordForm->addRow(QStringLiteral("確認："), m_confirm);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(backup);
    layout->addWidget(password);
    layout->addStretch(1);

    // Only textEdited, sent by the user's typing, marks the page; setText in OnInitDialog does
    // not.
    for (QLineEdit *edit : {m_folder, m_file, m_old, m_new, m_confirm})
        connect(edit, &QLineEdit::textEdited, this, [this] { markModified(); });
    connect(m_browse, &QPushButton::clicked, this, [this] { browse(); });
    m_new->installEventFilter(this);
}

bool CHrbGeneralSetPage::OnInitDialog()
{
    QString folder;
    // When readText returns less than 1 the folder falls back to the data folder under the program
    // folder, and the file name to today's date as yyyyMMdd.
    if (hrb::ini::readText(m_host.iniFile(), kSetting, QStringLiteral("BkupFolder"), folder) < 1)
        folder = QDir(m_host.programFolder).filePath(QStringLiteral("data"));
    QString file;
    if (hrb::ini::readText(m_host.iniFile(), kSetting, QStringLiteral("BkupFile"), file) < 1)
        file = hrb::Clock::today().toString(QStringLiteral("yyyyMMdd"));
    m_folder->setText(folder);
    m_file->setText(file);
    return true;
}

void CHrbGeneralSetPage::markModified()
{
    SetModified(true);
    m_bModified = true;
}

void CHrbGeneralSetPage::browse()
{
    // A host-supplied browseFolder replaces the Qt dialog; an empty optional, or an empty path
    // from the dialog, leaves the field and the modified flag as they were.
    std::optional<QString> chosen;
    if (m_host.browseFolder) {
        chosen = m_host.browseFolder(this, m_folder->text());
    } else {
        const QString folder = QFileDialog::getExistingDirectory(
            this, QStringLiteral("ﾊﾞｯｸｱｯﾌﾟﾌｫﾙﾀﾞを選択してください"), m_folder->text());
        if (!folder.isEmpty())
            chosen = folder;
    }
    if (!chosen)
        return;
    m_folder->setText(*chosen);
    markModified();
}

bool CHrbGeneralSetPage::eventFilter(QObject *watched, QEvent *event)
{
    // Leaving the new-password field with more than MaxPassword (14) characters reports it and
    // puts the focus back; the event still goes on to the base filter.
    if (watched == m_new && event->type() == QEvent::FocusOut && m_new->text().size() > MaxPassword) {
        hrb::messageBox(this, QStringLiteral("パスワード文字数が多すぎます。"), hrb::MsgButtons::Ok,
            hrb::MsgIcon::Information);
        m_new->setFocus();
    }
    return CPropertyPage::eventFilter(watched, event);
}

bool CHrbGeneralSetPage::refuse(QWidget *focus, const QString &text, bool error)
{
    hrb::messageBox(this, text, hrb::MsgButtons::Ok, error ? hrb::MsgIcon::Error : hrb::MsgIcon::Information);
    if (focus)
        focus->setFocus();
    return false;
}

bool CHrbGeneralSetPage::checkFileName(const QString &name)
{
    // A name holding ".hrb" may use 255 characters; one without it only 251, four fewer, the
    // length of ".hrb".
    const int limit = name.contains(kHrb) ? 255 : 251;
    if (name.size() > limit)
        return refuse(m_file, QStringLiteral("ファイル名が長すぎます。"));
    // By characters: a double-byte character is never taken for one of these.
    for (const QChar c : name) {
        // Any one forbidden character refuses the name; the sheet first turns to page 0, then the
        // message shows.
        if (kFileForbidden.contains(c)) {
            if (CColorPropertySheet *sheet = GetParentSheet())
                sheet->SetActivePage(0);
            return refuse(
                m_file, QStringLiteral("ファイル名には以下のものはつかえません。\n") + kFileForbidden, false);
        }
    }
    return true;
}

bool CHrbGeneralSetPage::checkFolderName(const QString &folder)
{
    for (const QChar c : folder) {
        if (kFolderForbidden.contains(c)) {
            if (CColorPropertySheet *sheet = GetParentSheet())
                sheet->SetActivePage(0);
            return refuse(m_folder,
                QStringLiteral("フォルダ名には以下のものはつかえません。\n") + kFolderForbidden, false);
        }
    }
    return true;
}

bool CHrbGeneralSetPage::saveBackupSettings(const QString &folder, const QString &name)
{
    // The folder must already exist; nothing is written when it does not.
    if (!QFileInfo(folder).isDir())
        return refuse(m_folder, QStringLiteral("指定されたフォルダは存在しておりません。"));
    // A nonzero result of either write counts as failure; the file name is not written once the
    // folder write has failed.
    if (hrb::ini::writeText(m_host.iniFile(), kSetting, QStringLiteral("BkupFolder"), folder) != 0
        || hrb::ini::writeText(m_host.iniFile(), kSetting, QStringLiteral("BkupFile"), name) != 0)
        return refuse(nullptr, kSaveFailed);
    return true;
}

int CHrbGeneralSetPage::changePassword()
{
    const QString oldPassword = m_old->text();
    const QString newPassword = m_new->text();
    const QString confirm = m_confirm->text();
    const bool o = !oldPassword.isEmpty();
    const bool n = !newPassword.isEmpty();
    const bool c = !confirm.isEmpty();
    // All three fields empty means no change, result 0.
    if (!o && !n && !c)
        return 0;
    // With new and confirm both typed, an old equal to new or a confirm differing from new is
    // refused; an empty old password passes on to the check against the stored one.
    if (n && c) {
        if (o && oldPassword == newPassword) {
            refuse(m_old, QStringLiteral("ﾊﾟｽﾜｰﾄﾞの変更が行われておりません。"));
            return -1;
        }
        if (newPassword != confirm) {
            refuse(m_new, QStringLiteral("新ﾊﾟｽﾜｰﾄﾞの入力に誤りがあります。"));
            return -1;
        }
    } else if (!(o && !n && !c)) {
        refuse(m_old, QStringLiteral("ﾊﾟｽﾜｰﾄﾞの入力に誤りがあります。"));
        return -1;
    }

    // The database is closed before the data file is read and written.
    if (m_host.databaseClose)
        m_host.databaseClose();
    const hrb::app::LoginPasswordAccess &login = m_host.login;
    // A file that cannot be read must not let an empty old password through.
    const std::optional<QString> stored
        = login.read ? login.read(m_host.dataFile, m_host.password) : std::nullopt;
    if (!stored) {
        refuse(m_old, kPasswordChangeFailed);
        return -1;
    }
    // The typed old password must open the stored one.
    if (!login.opens(oldPassword, *stored)) {
        refuse(m_old, QStringLiteral("パスワードが違います。"));
        return -1;
    }
    // A missing write callback counts as a failed write.
    if (!login.write || !login.write(m_host.dataFile, m_host.password, newPassword)) {
        refuse(m_old, kPasswordChangeFailed);
        return -1;
    }
    // Done: the typed texts must not be applied a second time.
    for (QLineEdit *edit : {m_old, m_new, m_confirm})
        edit->clear();
    return 1;
}

bool CHrbGeneralSetPage::OnApply()
{
    // Nothing is checked or saved while no edit has marked the page.
    if (m_bModified) {
        const QString folder = m_folder->text();
        const QString name = m_file->text();
        int changed = 0;
        // Each step runs only if every earlier one passed, so a refused password leaves the backup
        // settings already saved.
        if (!checkFileName(name) || !checkFolderName(folder) || !saveBackupSettings(folder, name)
            || (changed = changePassword()) < 0) {
            SetModified(false);
            return false;
        }
        // Only the password lives in the data file; the INI settings are not
        // undone by discarding the data file's changes, so they do not ask.
        if (changed > 0 && m_host.setDataChanged)
            m_host.setDataChanged();
        // Cleared only after every step passed, so a refused apply is checked again in full next
        // time.
        m_bModified = false;
    }
    return CPropertyPage::OnApply();
}
