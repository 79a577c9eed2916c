#pragma once

#include <QDialog>
#include <QString>

class QLineEdit;

// Asks for the login password: at start-up (mode 1, "ドミバ - ログイン画面")
// or to confirm a file to restore (mode 0, "ドミバ - パスワード確認画面"). One
// dialog serves every try of one login.
class CLoginDlg final : public QDialog
{
    Q_OBJECT

public:
    // programFolder: where the data folder is made sure of on OK (the
    // program's folder by default).
    CLoginDlg(QWidget *parent, int mode, const QString &programFolder = QString());

    int mode() const { return m_nMode; }
    QLineEdit *passwordEdit() const { return m_edit; }

    // After Accepted: the typed text.
    QString m_strLoginText;

    void accept() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    int m_nMode;
    QString m_programFolder;
    QLineEdit *m_edit = nullptr;
};
