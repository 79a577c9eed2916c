#include "converter/Converter.h"

#include "converter/ConvPaths.h"
#include "converter/GenreTables.h"
#include "db/HrbDaoRecordSet.h"
#include "platform/files/FileOps.h"
#include "platform/msgbox/MessageBox.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QRandomGenerator>

namespace hrb::conv {

namespace {
const QString kCaption = QStringLiteral("ドミバデータコンバータ");
}

QString workFileFor(const QString &output)
{
    const QString folder = QFileInfo(output).absolutePath() + u'/';
    QString name;
    do {
        name = folder
            + QStringLiteral("ver2-%1.hrb")
                  .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
    } while (QFileInfo::exists(name));
    return name;
}

CHrbConverter::CHrbConverter(
    ConversionSource &source, QWidget *owner, StageFn showStage, ProgressFn showProgress)
    : m_source(source)
    , m_owner(owner)
    , m_showStage(std::move(showStage))
    , m_showProgress(std::move(showProgress))
{ }

void CHrbConverter::show(const QString &stage)
{
    if (m_showStage)
        m_showStage(stage);
    QCoreApplication::processEvents();
}

bool CHrbConverter::fail(const QString &message)
{
    if (!message.isEmpty())
        messageBox(m_owner, message, MsgButtons::Ok, MsgIcon::Error, kCaption);
    if (!m_workFile.isEmpty() && files::exists(m_workFile))
        (void)files::remove(m_workFile);
    return false;
}

bool CHrbConverter::Convert(const QString &input, const QString &output)
{
    show(QStringLiteral("バージョンチェック中"));
    switch (m_source.check(input)) {
    case SourceKind::Current:
        return fail(QStringLiteral("これはドミバVer.2のファイルです。"));
    case SourceKind::Unreadable:
        return fail(QStringLiteral("入力ファイルを読み込めません。"));
    case SourceKind::Earlier:
        break;
    }

    const bool inPlace = samePath(output, input);
    m_workFile = workFileFor(output);
    const QString password = databasePassword();
    {
        CHrbDaoRecordSet db(m_workFile.toUtf8().constData(), password.toUtf8().constData());
        if (db.InitDB() != 1)
            return fail(QStringLiteral("データベースの初期化に失敗しました。"));
    }

    show(QStringLiteral("テーブル作成中"));
    if (const QString failure = createAllTables(m_workFile, password); !failure.isEmpty())
        return fail(failure);

    if (!ConvertAllGenres(input, m_workFile))
        return false;
    if (!PlaceResult(input, output, m_workFile, inPlace))
        return false;
    messageBox(
        m_owner, QStringLiteral("コンバートに成功しました。"), MsgButtons::Ok, MsgIcon::None, kCaption);
    return true;
}

bool CHrbConverter::ConvertAllGenres(const QString &input, const QString &workFile)
{
    const QStringList &steps = conversionSteps();
    const ProgressFn progress = [this](int position) {
        if (m_showProgress)
            m_showProgress(position);
    };
    progress(0);
    for (int i = 0; i < steps.size(); ++i) {
        show(steps.at(i));
        if (!m_source.convertStep(i + 1, input, workFile, progress))
            return fail(steps.at(i) + QStringLiteral("ジャンルのコンバートに失敗しました。"));
    }
    return true;
}

bool CHrbConverter::PlaceResult(
    const QString &input, const QString &output, const QString &workFile, bool inPlace)
{
    const QString failed = QStringLiteral("変換したファイルを置けませんでした。入力ファイルはそのままです。");
    if (!inPlace)
        return files::renameNoReplace(workFile, output) ? true : fail(failed);
    // The input keeps its data under ".old" until the new file has its name.
    const QString old = input + QStringLiteral(".old");
    if (!files::renameNoReplace(input, old))
        return fail(failed);
    if (!files::renameNoReplace(workFile, input)) {
        if (files::renameNoReplace(old, input))
            return fail(failed);
        // Both files stay where they are, so nothing is lost.
        m_workFile.clear();
        return fail(
            QStringLiteral("変換したファイルを置けませんでした。元のファイルは %1 にあります。").arg(old));
    }
    return true;
}

} // namespace hrb::conv
