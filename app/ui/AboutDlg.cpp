/*
 * Shows a fixed version string and the registered user and organisation, which are read from an
 * INI file. The constructor resolves the INI path, lays out the labels and the close button, and
 * then calls LoadUserInfo once. The two getters return the label texts, so they hold whatever was
 * read when the dialog was built.
 */
#include "app/ui/AboutDlg.h"

#include "platform/ini/IniFile.h"
#include "platform/ui/DialogUnits.h"

#include <QCoreApplication>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

// An empty iniFile falls back to Hrb.ini next to the executable. Any other value is used as given.
CAboutDlg::CAboutDlg(QWidget *parent, const QString &iniFile)
    : QDialog(parent)
    , m_iniFile(iniFile.isEmpty()
              ? QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Hrb.ini"))
              : iniFile)
{
    setWindowTitle(QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報"));
    auto *version = new QLabel(QStringLiteral("ドミバ Ver.2.0 Rel.1.1"), this);
    QFont big = version->font();
    big.setPixelSize(21);
    version->setFont(big);
    hrb::setControlId(version, 1011);

    m_userName = new QLabel(this);
    m_organization = new QLabel(this);
    hrb::setControlId(m_userName, 1014);
    hrb::setControlId(m_organization, 1016);

    auto *close = new QPushButton(QStringLiteral("閉じる"), this);
    hrb::setControlId(close, 1);
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    auto *layout = new QGridLayout(this);
    layout->addWidget(version, 0, 0, 1, 2);
    layout->addWidget(new QLabel(QStringLiteral("登録ﾕｰｻﾞ名："), this), 1, 0);
    layout->addWidget(m_userName, 1, 1);
    layout->addWidget(new QLabel(QStringLiteral("登録会社名："), this), 2, 0);
    layout->addWidget(m_organization, 2, 1);
    layout->addWidget(close, 3, 1, Qt::AlignRight);

    // This has to run after the labels are created, because LoadUserInfo writes into them.
    LoadUserInfo();
}

void CAboutDlg::LoadUserInfo()
{
    QString text;
    // The label is set only when readText returns a positive value. Otherwise it stays empty.
    if (hrb::ini::readText(m_iniFile, QStringLiteral("UserInfo"), QStringLiteral("UserName"), text) > 0)
        m_userName->setText(text);
    // The buffer is cleared so the organisation read does not start from the user name.
    text.clear();
    if (hrb::ini::readText(m_iniFile, QStringLiteral("UserInfo"), QStringLiteral("Organization"), text) > 0)
        m_organization->setText(text);
}

QString CAboutDlg::userName() const
{
    return m_userName->text();
}

QString CAboutDlg::organization() const
{
    return m_organization->text();
}
