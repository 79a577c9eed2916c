/*
 * Works out and checks the paths of one conversion from the settings file beside the program and
 * from the file system. The default paths come from program entries in the Path section of
 * Hrb.ini, and for the output also from a program named Hrb beside this one. resolvedPath,
 * outputPathFor and samePath turn typed paths into the output file. checkBeforeConversion combines
 * them into the one message shown before converting, which is empty when nothing is wrong. A
 * shared lock on a ".lock" file beside a data file tells whether a running program holds it.
 */
#include "converter/ConvPaths.h"

#include "platform/core/ProgramFolder.h"
#include "platform/files/FileOps.h"
#include "platform/ini/IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace hrb::conv {

namespace {

const QString kPath = QStringLiteral("Path");

// A program file named in the settings: accepted when it is there. (ELF
// programs carry no version resource to tell the releases apart.)
QString programFromIni(const QString &key)
{
    QString path;
    // A read result of zero or less, or an empty value, counts as no program set.
    if (ini::readText(iniPath(), kPath, key, path) <= 0 || path.isEmpty())
        return QString();
    const QFileInfo info(path);
    return info.isFile() ? info.absoluteFilePath() : QString();
}

QString folderOf(const QString &file)
{
    // Ends in a slash so a relative name can be appended directly.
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
    // An empty path stays empty, so checkBeforeConversion still reports it as missing instead of
    // seeing the current folder.
    return path.isEmpty() ? path : QFileInfo(path).absoluteFilePath();
}

QString outputPathFor(const QString &input, const QString &outputFolder)
{
    // With input /a/b/x.hrb and folder /out//, the result is /out/x.hrb. An input with no slash
    // gives an empty result, which checkBeforeConversion treats as no clash.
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
    // The canonical path resolves links but exists only for existing files. For other files the
    // cleaned absolute path is compared instead.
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
    // An output path that is the input itself is not reported here; only a different existing file
    // at the output path is.
    if (!output.isEmpty() && !samePath(output, input) && QFileInfo::exists(output))
        return QStringLiteral("データベースが既に存在します。\n") + whatToDoAbout(output);
    return QString();
}

bool heldByTheProgram(const QString &file)
{
    const int lock = ::open(
        QFile::encodeName(file + QStringLiteral(".lock")).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (lock < 0)
        return false;
    // The file counts as held only when the shared lock is refused because another process holds
    // an exclusive one. A missing lock file or any other failure counts as not held.
    const bool held = ::flock(lock, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(lock);
    return held;
}

QString whatToDoAbout(const QString &fileInTheWay)
{
    // The program, started while a conversion wrote into its data folder,
    // makes a new data file of the output's name when it finds none.
    const QString name = QFileInfo(fileInTheWay).fileName();
    if (heldByTheProgram(fileInTheWay))
        return QStringLiteral(
            "「%1」は起動中のドミバが使っているデータファイルです。ドミバを終了してから、"
            "「%1」を別のフォルダに移すか、別の出力先を選んで、もう一度コンバートしてください。")
            .arg(name);
    return QStringLiteral(
        "「%1」を別のフォルダに移すか、別の出力先を選んでから、もう一度コンバートしてください。")
        .arg(name);
}

namespace {

// A password from [Setting]; the built-in value when the key is missing.
QString passwordSetting(const QString &key, const QString &builtIn)
{
    QString configured;
    // A value is used only when the read succeeds and is not empty. Otherwise the built-in value
    // applies.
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
