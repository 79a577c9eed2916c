#pragma once

#include <QDialog>

class QCheckBox;
class QRadioButton;

// "検索結果設定": what the genre cards do with a chosen search result
// (WriteMode) and whether one hit is listed too (DspList), in section
// ResultSet of Hrb.ini. Starts from the values in force when a key is
// missing, so opening and confirming changes nothing.
class CHrbResultSetDlg final : public QDialog
{
    Q_OBJECT

public:
    explicit CHrbResultSetDlg(QWidget *parent = nullptr);

    int writeMode() const { return m_writeMode; }
    int listFlag() const { return m_listFlag; }

protected:
    void accept() override;

private:
    int m_writeMode = 2;
    int m_listFlag = 0;
    QString m_iniPath;
    QRadioButton *m_radios[3] = {};
    QCheckBox *m_list = nullptr;
};
