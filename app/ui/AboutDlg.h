#pragma once

#include <QDialog>

class QLabel;

// "ﾊﾞｰｼﾞｮﾝ情報": the version, and the registered user and organisation from
// the settings file (read each time the dialog opens, never written).
class CAboutDlg final : public QDialog
{
    Q_OBJECT

public:
    explicit CAboutDlg(QWidget *parent = nullptr, const QString &iniFile = QString());

    QString userName() const;
    QString organization() const;

private:
    void LoadUserInfo();

    QString m_iniFile;
    QLabel *m_userName = nullptr;
    QLabel *m_organization = nullptr;
};
