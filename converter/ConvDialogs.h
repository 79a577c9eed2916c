#pragma once

#include "converter/ConvSource.h"

#include <QDialog>

#include <functional>
#include <memory>

class QLineEdit;
class QProgressBar;

namespace hrb::conv {

// Makes the reading side for one conversion.
using SourceFactory = std::function<std::unique_ptr<ConversionSource>()>;

// "処理中": shows the two paths and the stage, and runs one conversion two
// seconds after it opens. It ends with OK after every attempt and with
// Cancel only when closed before the conversion began.
class CHrbConvProgressDlg final : public QDialog
{
    Q_OBJECT
public:
    CHrbConvProgressDlg(QString input, QString output, SourceFactory source, QWidget *parent = nullptr,
        int startDelayMs = 2000);

    QString stage() const;

    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void run();

    QString m_input;
    QString m_output;
    SourceFactory m_source;
    int m_startDelayMs;
    bool m_started = false;
    bool m_running = false;
    QLineEdit *m_inputEdit;
    QLineEdit *m_outputEdit;
    QLineEdit *m_stageEdit;
    QProgressBar *m_progress;
};

// The checks before a conversion and the modal run of the progress dialog;
// true once the progress dialog has run.
bool StartConversion(const QString &input, const QString &outputFolder, QWidget *owner,
    const SourceFactory &source, int startDelayMs = 2000);

// The program: "-in", "-out" and "-setup" from the arguments (after the
// program name); with "-setup" it converts at once, else it shows the main
// dialog. The exit code: 0 when a conversion ran.
int runHrbConv(const QStringList &arguments, int startDelayMs = 2000);

// "ドミバデータコンバータ": the input file and output folder, proposed from
// the settings where the command line gave none.
class CHrbConvDlg final : public QDialog
{
    Q_OBJECT
public:
    CHrbConvDlg(const QString &input, const QString &outputFolder, SourceFactory source,
        QWidget *parent = nullptr, int startDelayMs = 2000);

    QString input() const;
    QString outputFolder() const;

    void accept() override; // "開始"

private:
    void browseInput();
    void browseOutput();

    SourceFactory m_source;
    int m_startDelayMs;
    QLineEdit *m_inputEdit;
    QLineEdit *m_outputEdit;
};

} // namespace hrb::conv
