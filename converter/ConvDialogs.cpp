#include "converter/ConvDialogs.h"

#include "converter/CommandLine.h"
#include "converter/ConvPaths.h"
#include "converter/Converter.h"
#include "converter/EarlierFile.h"
#include "db/DataFileCheck.h"
#include "platform/msgbox/MessageBox.h"
#include "platform/ui/DialogUnits.h"

#include <QAbstractAnimation>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include <malloc.h>

namespace hrb::conv {

namespace {

const QString kCaption = QStringLiteral("ドミバデータコンバータ");

void place(QWidget *dialog, QWidget *w, int x, int y, int cx, int cy, int id = 0)
{
    w->setGeometry(dialogUnitsToPixels(dialog, QRect(x, y, cx, cy)));
    if (id)
        setControlId(w, id);
}

QLabel *label(QWidget *dialog, const QString &text, int x, int y, int cx, int cy)
{
    auto *l = new QLabel(text, dialog);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    place(dialog, l, x, y, cx, cy);
    return l;
}

QLineEdit *edit(QWidget *dialog, int x, int y, int cx, int cy, int id, bool readOnly)
{
    auto *e = new QLineEdit(dialog);
    e->setReadOnly(readOnly);
    place(dialog, e, x, y, cx, cy, id);
    return e;
}

} // namespace

CHrbConvProgressDlg::CHrbConvProgressDlg(
    QString input, QString output, SourceFactory source, QWidget *parent, int startDelayMs)
    : QDialog(parent)
    , m_input(std::move(input))
    , m_output(std::move(output))
    , m_source(std::move(source))
    , m_startDelayMs(startDelayMs)
{
    setWindowTitle(QStringLiteral("処理中"));
    setFixedSize(dialogUnitsToPixelsX(this, 187), dialogUnitsToPixelsY(this, 109));
    auto *group = new QGroupBox(QStringLiteral("ファイル名"), this);
    place(this, group, 7, 7, 173, 49);
    group->lower();
    label(this, QStringLiteral("入力"), 13, 20, 31, 14);
    m_inputEdit = edit(this, 49, 20, 123, 14, 1000, true);
    label(this, QStringLiteral("出力"), 13, 38, 31, 14);
    m_outputEdit = edit(this, 49, 37, 123, 14, 1002, true);
    label(this, QStringLiteral("ジャンル"), 7, 61, 37, 14);
    m_stageEdit = edit(this, 49, 61, 131, 14, 1004, true);
    m_progress = new QProgressBar(this);
    place(this, m_progress, 7, 79, 173, 14, 1008);
    m_progress->setRange(0, 0);
    m_progress->setValue(0);
    m_progress->setTextVisible(false);
    m_inputEdit->setText(m_input);
    m_outputEdit->setText(m_output);
}

QString CHrbConvProgressDlg::stage() const
{
    return m_stageEdit->text();
}

void CHrbConvProgressDlg::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_started) {
        m_started = true;
        QTimer::singleShot(m_startDelayMs, this, &CHrbConvProgressDlg::run);
    }
}

void CHrbConvProgressDlg::reject()
{
    // Once begun, a conversion runs to its end.
    if (!m_running)
        QDialog::reject();
}

void CHrbConvProgressDlg::run()
{
    // Closed during the wait: no conversion.
    if (!isVisible())
        return;
    m_running = true;
    std::unique_ptr<ConversionSource> source = m_source();
    QElapsedTimer sincePump;
    sincePump.start();
    CHrbConverter converter(
        *source, this,
        [this](const QString &stage) {
            m_stageEdit->setText(stage);
            m_stageEdit->repaint();
        },
        [this, &sincePump](int position) {
            // The dialog stays painted and movable; waiting messages are
            // dispatched a few times a second rather than after every record.
            // The bar is set as often (and at the ends of a pass): each
            // change of its value repaints it at once, which for every
            // record cost more than some of the records.
            const bool due = sincePump.elapsed() >= 50;
            if (!due && position != 0 && position != 100)
                return;
            if (m_progress->maximum() != 100)
                m_progress->setRange(0, 100);
            m_progress->setValue(position);
            if (due) {
                QCoreApplication::processEvents();
                sincePump.restart();
            }
        },
        [this] {
            // A busy bar animates for as long as the box stays open: it
            // stops where it is, empty when no step began. The style's
            // animation of the bar goes on unless it is stopped.
            if (m_progress->maximum() == m_progress->minimum())
                m_progress->setRange(0, 100);
            const QList<QAbstractAnimation *> animations = m_progress->findChildren<QAbstractAnimation *>();
            for (QAbstractAnimation *animation : animations)
                animation->stop();
            m_progress->repaint();
        });
    converter.Convert(m_input, m_output);
    m_running = false;
    done(QDialog::Accepted);
}

bool StartConversion(const QString &typedInput, const QString &typedOutputFolder, QWidget *owner,
    const SourceFactory &source, int startDelayMs)
{
    // Every later step (the output path, the work file beside it) needs a
    // folder part: "default.hrb" is the file in the current folder.
    const QString input = resolvedPath(typedInput);
    const QString outputFolder = resolvedPath(typedOutputFolder);
    if (const QString problem = checkBeforeConversion(input, outputFolder); !problem.isEmpty()) {
        messageBox(owner, problem, MsgButtons::Ok, MsgIcon::Error, kCaption);
        return false;
    }
    QString output = outputPathFor(input, outputFolder);
    CHrbConvProgressDlg progress(input, output, source, owner, startDelayMs);
    return progress.exec() == QDialog::Accepted;
}

int runHrbConv(const QStringList &arguments, int startDelayMs)
{
    // Each step's tables arrive whole and go when the step is done; memory
    // handed back to the system after every step came back page by page
    // for the next. The converter runs once and ends: its heap is kept.
    mallopt(M_TRIM_THRESHOLD, 512 << 20);
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    // The programs the converter starts from its folder: without them no
    // file could be read or checked.
    for (const QString &helper : {earlierFileReaderPath(), db::checkProgramPath()}) {
        if (!QFileInfo(helper).isExecutable()) {
            messageBox(nullptr,
                QStringLiteral("コンバートに必要なプログラム\n\"%1\"\nが見つからないか実行できないため、"
                               "コンバートできません。\n"
                               "ドミバをインストールし直してください。")
                    .arg(helper),
                MsgButtons::Ok, MsgIcon::Error, kCaption);
            return 1;
        }
    }
    CHrbCommandLine commandLine;
    commandLine.SetTokens(arguments);
    const Options options = readOptions(commandLine.Tokens());
    const SourceFactory source = [] { return std::make_unique<FileSource>(databasePassword()); };
    if (options.setup)
        return StartConversion(options.input, options.outputFolder, nullptr, source, startDelayMs) ? 0 : 1;
    CHrbConvDlg dialog(options.input, options.outputFolder, source, nullptr, startDelayMs);
    return dialog.exec() == QDialog::Accepted ? 0 : 1;
}

CHrbConvDlg::CHrbConvDlg(const QString &input, const QString &outputFolder, SourceFactory source,
    QWidget *parent, int startDelayMs)
    : QDialog(parent)
    , m_source(std::move(source))
    , m_startDelayMs(startDelayMs)
{
    setWindowTitle(kCaption);
    setFixedSize(dialogUnitsToPixelsX(this, 279), dialogUnitsToPixelsY(this, 71));
    label(this, QStringLiteral("Ver.1.0ファイル"), 7, 7, 53, 14);
    m_inputEdit = edit(this, 63, 7, 156, 14, 1000, false);
    auto *browseIn = new QPushButton(QStringLiteral("参照"), this);
    place(this, browseIn, 222, 7, 50, 14, 1001);
    label(this, QStringLiteral("出力先フォルダ"), 7, 25, 53, 14);
    m_outputEdit = edit(this, 63, 25, 156, 14, 1002, false);
    auto *browseOut = new QPushButton(QStringLiteral("参照"), this);
    place(this, browseOut, 222, 25, 50, 14, 1003);
    auto *start = new QPushButton(QStringLiteral("開始"), this);
    place(this, start, 142, 50, 50, 14, 1);
    start->setDefault(true);
    auto *end = new QPushButton(QStringLiteral("終了"), this);
    place(this, end, 222, 50, 50, 14, 2);
    for (QPushButton *b : {browseIn, browseOut, end})
        b->setAutoDefault(false);

    connect(browseIn, &QPushButton::clicked, this, &CHrbConvDlg::browseInput);
    connect(browseOut, &QPushButton::clicked, this, &CHrbConvDlg::browseOutput);
    connect(start, &QPushButton::clicked, this, &CHrbConvDlg::accept);
    connect(end, &QPushButton::clicked, this, &CHrbConvDlg::reject);

    // A path from the command line wins over the proposal.
    m_inputEdit->setText(input.isEmpty() ? defaultInput() : input);
    m_outputEdit->setText(outputFolder.isEmpty() ? defaultOutputFolder() : outputFolder);
}

QString CHrbConvDlg::input() const
{
    return m_inputEdit->text();
}

QString CHrbConvDlg::outputFolder() const
{
    return m_outputEdit->text();
}

void CHrbConvDlg::accept()
{
    if (StartConversion(input(), outputFolder(), this, m_source, m_startDelayMs))
        QDialog::accept();
}

void CHrbConvDlg::browseInput()
{
    QFileDialog dlg(nullptr, QStringLiteral("ドミバVer.1ファイルの選択"));
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    dlg.setFileMode(QFileDialog::ExistingFile);
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    dlg.setDefaultSuffix(QStringLiteral("hrb"));
    dlg.setNameFilter(QStringLiteral("ドミバﾃﾞｰﾀﾌｧｲﾙ(*.hrb)"));
    dlg.setLabelText(QFileDialog::Accept, QStringLiteral("選択"));
    if (!input().isEmpty())
        dlg.selectFile(input());
    if (dlg.exec() == QDialog::Accepted && !dlg.selectedFiles().isEmpty())
        m_inputEdit->setText(dlg.selectedFiles().first());
}

void CHrbConvDlg::browseOutput()
{
    const QString folder = QFileDialog::getExistingDirectory(this, QStringLiteral("データベース出力先設定"),
        outputFolder(), QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
    if (!folder.isEmpty())
        m_outputEdit->setText(folder);
}

} // namespace hrb::conv
