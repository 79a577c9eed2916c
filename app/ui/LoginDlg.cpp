/*
 * A password dialog used both for logging in and for confirming a password, with the title chosen
 * by mode. Each time it is shown, the field is emptied and focused. On OK, accept copies the typed
 * text into m_strLoginText and creates a data folder under the program folder before closing.
 */
#include "app/ui/LoginDlg.h"

#include "app/ui/AppIcon.h"

#include "platform/files/FileOps.h"
#include "platform/ui/DialogUnits.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// Mode 1 gives the login title, and any other value gives the confirmation title. An empty
// programFolder means the executable's folder, which is then used for the icon and the data
// folder.
CLoginDlg::CLoginDlg(QWidget *parent, int mode, const QString &programFolder)
    : QDialog(parent)
    , m_nMode(mode)
    , m_programFolder(programFolder.isEmpty() ? QCoreApplication::applicationDirPath() : programFolder)
{
    setWindowTitle(
        mode == 1 ? QStringLiteral("ドミバ - ログイン画面") : QStringLiteral("ドミバ - パスワード確認画面"));
    setWindowIcon(LoadAppIcon(m_programFolder));

    m_edit = new QLineEdit(this);
    m_edit->setEchoMode(QLineEdit::Password);
    hrb::setControlId(m_edit, 1000);

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    QPushButton *cancel = buttons->addButton(QStringLiteral("ｷｬﾝｾﾙ"), QDialogButtonBox::RejectRole);
    hrb::setControlId(ok, 1);
    hrb::setControlId(cancel, 2);
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &CLoginDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CLoginDlg::reject);

    auto *layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("パスワード"), this), 0, 0);
    layout->addWidget(m_edit, 0, 1);
    layout->addWidget(buttons, 1, 0, 1, 2);
    setMinimumWidth(320);
}

void CLoginDlg::showEvent(QShowEvent *event)
{
    // Each try starts from an empty field.
    m_edit->clear();
    m_edit->setFocus();
    QDialog::showEvent(event);
}

void CLoginDlg::accept()
{
    m_strLoginText = m_edit->text();
    (void)hrb::files::makeFolder(QDir(m_programFolder).filePath(QStringLiteral("data")));
    QDialog::accept();
}
