// The converter as a user runs it ("-in <file> -out <folder> -setup"), for
// timed runs of the whole process tree against the sqlcipher tool inserting
// the same rows (converter/bench/tool-yardstick). Message boxes are answered
// at once and written to the error output.
//
//   conv_tool_run earlier FILE          writes the 100,000-row earlier file
//   conv_tool_run tables FILE           a data file with every genre's tables
//   conv_tool_run convert FILE FOLDER   converts FILE into FOLDER
//   conv_tool_run key FILE              the data file's raw key, for the tool

#include "converter/ConvDialogs.h"
#include "converter/ConvPaths.h"
#include "converter/GenreTables.h"
#include "converter/bench/BenchFiles.h"
#include "db/HrbDaoRecordSet.h"
#include "platform/core/ProgramFolder.h"
#include "platform/dao/KeyCache.h"
#include "platform/msgbox/MessageBox.h"
#include "platform/testing/TestFolders.h"

#include <QApplication>
#include <QFile>

#include <cstdio>

#include <sys/resource.h>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // The genre plug-ins that create the tables live in the program folder.
    hrb::setProgramFolder(hrb::test::buildPath(QStringLiteral("bin")));
    const QStringList args = app.arguments().mid(1);
    if (args.size() == 2 && args[0] == QLatin1String("earlier"))
        return convbench::writeBenchEarlierFile(args[1]) ? 0 : 1;
    if (args.size() == 2 && args[0] == QLatin1String("tables")) {
        const QString password = hrb::conv::databasePassword();
        CHrbDaoRecordSet db(args[1].toUtf8().constData(), password.toUtf8().constData());
        return db.InitDB() == 1 && hrb::conv::createAllTables(args[1], password).isEmpty() ? 0 : 1;
    }
    if (args.size() == 3 && args[0] == QLatin1String("convert")) {
        bool succeeded = false;
        hrb::setMessageBoxHandler([&](const hrb::MessageBoxRequest &box) {
            std::fprintf(stderr, "%s\n", qPrintable(box.text));
            succeeded = box.text == QStringLiteral("コンバートに成功しました。");
            return int(hrb::IdOk);
        });
        hrb::conv::runHrbConv(
            {QStringLiteral("-in"), args[1], QStringLiteral("-out"), args[2], QStringLiteral("-setup")}, 0);
        // The reading children's peak, against their memory limit.
        rusage usage {};
        getrusage(RUSAGE_CHILDREN, &usage);
        std::fprintf(stderr, "largest child: %ld MB\n", usage.ru_maxrss / 1024);
        return succeeded ? 0 : 1;
    }
    if (args.size() == 2 && args[0] == QLatin1String("key")) {
        // The file's salt is its first bytes.
        QFile file(args[1]);
        if (!file.open(QIODevice::ReadOnly))
            return 1;
        const QByteArray salt = file.read(hrb::dao::keys::SaltSize);
        std::printf(
            "%s\n", hrb::dao::keys::rawKeyLiteral(hrb::conv::databasePassword().toUtf8(), salt).constData());
        return 0;
    }
    std::fprintf(
        stderr, "usage: conv_tool_run earlier FILE | tables FILE | convert FILE FOLDER | key FILE\n");
    return 2;
}
