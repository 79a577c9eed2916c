#include "app/startup/DataFileSteps.h"

#include "db/StartupCopy.h"
#include "platform/datetime/DateTime.h"
#include "platform/files/FileOps.h"
#include "platform/msgbox/MessageBox.h"

#include <QDir>

namespace hrb::app {

namespace {

QString startupCopyOf(const QString &dataFile)
{
    return hrb::startupCopyPath(dataFile);
}

QString withTrailingSlash(const QString &folder)
{
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

} // namespace

QString recoveredFileName(const QString &programFolder)
{
    const QDateTime now = Clock::now();
    const QDate d = now.date();
    const QTime t = now.time();
    return QString::asprintf("%sdata/default.hrb.%04d%02d%02d%02d%02d%02d%d",
        withTrailingSlash(programFolder).toUtf8().constData(), d.year(), d.month(), d.day(), t.hour(),
        t.minute(), t.second(), t.msec());
}

StartupFiles prepareDataFile(
    const QString &programFolder, const QString &dataFile, const DataFileCheck &check, QWidget *owner)
{
    if (!QDir(programFolder).mkpath(QStringLiteral("data"))) {
        hrb::messageBox(owner,
            QStringLiteral("データフォルダを作成できません。\n%1")
                .arg(withTrailingSlash(programFolder) + u"data"),
            MsgButtons::Ok, MsgIcon::Error);
        return StartupFiles::Stop;
    }
    const QString copy = startupCopyOf(dataFile);
    const bool firstRun = !files::exists(dataFile) && !files::exists(copy);

    switch (check(dataFile)) {
    case 2:
        hrb::messageBox(owner,
            QStringLiteral("DAOがインストールされていません。再度インストールを行ってください。"),
            MsgButtons::Ok, MsgIcon::Information);
        return StartupFiles::Stop;
    case 1:
        break;
    default:
        return recoverDataFile(programFolder, dataFile, check, owner);
    }

    // A new file has no start-up copy of its own; without one, discarding at
    // exit would silently keep the changes of a first run.
    if (firstRun && files::exists(dataFile) && !files::exists(copy)) {
        if (const Status s = files::copyReplace(dataFile, copy); !s)
            hrb::messageBox(owner,
                QStringLiteral("起動時のデータファイルのコピーを作成できませんでした。\n%1").arg(s.error()),
                MsgButtons::Ok, MsgIcon::Warning);
    }
    return StartupFiles::Ready;
}

StartupFiles recoverDataFile(
    const QString &programFolder, const QString &dataFile, const DataFileCheck &check, QWidget *owner)
{
    const QString target = recoveredFileName(programFolder);
    if (const Status s = files::renameNoReplace(dataFile, target); !s) {
        // The file stays where it is: no new file may take its place.
        hrb::messageBox(owner,
            QStringLiteral("データファイルの読み込みに失敗しました。\n読み込めなかったファイルを\n\"%1\"\n"
                           "に移動できなかったため、終了します。\n%2")
                .arg(target, s.error()),
            MsgButtons::Ok, MsgIcon::Error);
        return StartupFiles::Stop;
    }
    hrb::messageBox(owner,
        QStringLiteral("データファイルの読み込みに失敗したので新しいファイルを作成しました。\n"
                       "なお、読み込めなかったファイルは\n")
            + u'"' + target + u'"' + QStringLiteral("\nというファイル名でバックアップされています。"),
        MsgButtons::Ok, MsgIcon::Information);
    if (check(dataFile) != 1) {
        hrb::messageBox(owner, QStringLiteral("新しいデータファイルを作成できませんでした。"), MsgButtons::Ok,
            MsgIcon::Error);
        return StartupFiles::Stop;
    }
    return StartupFiles::Ready;
}

ExitChoice askExitChoice(bool dataChanged, QWidget *owner)
{
    if (!dataChanged)
        return ExitChoice::Discard;
    switch (hrb::messageBox(
        owner, QStringLiteral("変更を保存しますか？"), MsgButtons::YesNoCancel, MsgIcon::Question)) {
    case IdYes:
        return ExitChoice::Keep;
    case IdNo:
        return ExitChoice::Discard;
    default:
        return ExitChoice::Cancel;
    }
}

Status applyExitChoice(ExitChoice choice, const QString &dataFile)
{
    const QString copy = startupCopyOf(dataFile);
    if (choice == ExitChoice::Cancel || !files::exists(copy))
        return Status::success();
    if (choice == ExitChoice::Keep)
        return files::remove(copy);
    // One rename puts the start-up state in place: at every moment one whole
    // data file exists under the name the next start looks for.
    return files::renameReplace(copy, dataFile);
}

void reportExitFailure(const Status &status, QWidget *owner)
{
    hrb::messageBox(owner, QStringLiteral("データファイルの後処理に失敗しました。\n%1").arg(status.error()),
        MsgButtons::Ok, MsgIcon::Error);
}

} // namespace hrb::app
