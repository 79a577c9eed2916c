#include "converter/ConvPaths.h"

#include "platform/core/ProgramFolder.h"
#include "platform/files/FileOps.h"
#include "platform/ini/IniFile.h"

#include <QDir>
#include <QFileInfo>

namespace hrb::conv {

namespace {

const QString kPath = QStringLiteral("Path");

// A program file named in the settings: accepted when it is there. (ELF
// programs carry no version resource to tell the releases apart.)
QString programFromIni(const QString &key)
{
    QString path;
    if (ini::readText(iniPath(), kPath, key, path) <= 0 || path.isEmpty())
        return QString();
    const QFileInfo info(path);
    return info.isFile() ? info.absoluteFilePath() : QString();
}

QString folderOf(const QString &file)
{
    return QFileInfo(file).absolutePath() + u'/';
}

} // namespace

QString iniPath()
{
    return programPath(QStringLiteral("Hrb.ini"));
}

QString defaultInput()
{
    const QString program = programFromIni(QStringLiteral("Hrb10"));
    return program.isEmpty() ? QString() : folderOf(program) + QStringLiteral("data/default.hrb");
}

QString defaultOutputFolder()
{
    QString program;
    const QFileInfo beside(programPath(QStringLiteral("Hrb")));
    if (beside.isFile())
        program = beside.absoluteFilePath();
    else
        program = programFromIni(QStringLiteral("Hrb20"));
    return program.isEmpty() ? QString() : folderOf(program) + QStringLiteral("data");
}

QString resolvedPath(const QString &path)
{
    return path.isEmpty() ? path : QFileInfo(path).absoluteFilePath();
}

QString outputPathFor(const QString &input, const QString &outputFolder)
{
    const qsizetype slash = input.lastIndexOf(u'/');
    if (slash < 0)
        return QString();
    QString folder = outputFolder;
    while (folder.size() > 1 && folder.endsWith(u'/'))
        folder.chop(1);
    return folder + u'/' + input.mid(slash + 1);
}

bool samePath(const QString &a, const QString &b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    const QFileInfo fa(a), fb(b);
    const QString ca = fa.exists() ? fa.canonicalFilePath() : QDir::cleanPath(fa.absoluteFilePath());
    const QString cb = fb.exists() ? fb.canonicalFilePath() : QDir::cleanPath(fb.absoluteFilePath());
    return ca == cb;
}

QString checkBeforeConversion(const QString &input, const QString &outputFolder)
{
    if (input.isEmpty() || !QFileInfo(input).isFile())
        return QStringLiteral("指定された入力ファイルは存在しません。");
    if (outputFolder.isEmpty())
        return QStringLiteral("出力先を指定してください。");
    const QString output = outputPathFor(input, outputFolder);
    if (!output.isEmpty() && !samePath(output, input) && QFileInfo::exists(output))
        return QStringLiteral("データベースが既に存在します。");
    return QString();
}

namespace {

// A password from [Setting]; the built-in value when the key is missing.
QString passwordSetting(const QString &key, const QString &builtIn)
{
    QString configured;
    if (ini::readText(iniPath(), QStringLiteral("Setting"), key, configured) > 0 && !configured.isEmpty())
        return configured;
    return builtIn;
}

} // namespace

QString databasePassword()
{
    return passwordSetting(QStringLiteral("DatabasePassword"), QStringLiteral("kopfet-7.3"));
}

QString earlierDatabasePassword()
{
    return passwordSetting(QStringLiteral("EarlierDatabasePassword"), QStringLiteral("kopfet-6.3"));
}

} // namespace hrb::conv
