// What a settings file with one very long line costs a start: the program
// reads its keys one by one, each read taking the whole file.

#include "platform/ini/IniFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Hrb.ini with a 50 MB value among the usual keys.
const QString &iniWithLongLine()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString p = dir.filePath(QStringLiteral("Hrb.ini"));
        QFile f(p);
        f.open(QIODevice::WriteOnly);
        f.write("[Setting]\r\nLastSelect=記録$/日記\r\nDoNotNotify=0\r\nJunk=");
        f.write(QByteArray(50 * 1024 * 1024, 'x'));
        f.write("\r\n[WindowLocate]\r\nLocate_X=10\r\nLocate_Y=10\r\n[Color]\r\nGenreListBGColor=1,2,3\r\n");
        return p;
    }();
    return path;
}

// Forty keys, about what a start reads.
void IniReadFortyKeys_50MBLine(benchmark::State &state)
{
    const QString &path = iniWithLongLine();
    for (auto _ : state) {
        for (int i = 0; i < 10; ++i) {
            QString value;
            int number = 0;
            hrb::ini::readText(path, QStringLiteral("Setting"), QStringLiteral("LastSelect"), value);
            hrb::ini::readNumber(path, QStringLiteral("Setting"), QStringLiteral("DoNotNotify"), number);
            hrb::ini::readNumber(path, QStringLiteral("WindowLocate"), QStringLiteral("Locate_X"), number);
            hrb::ini::readText(path, QStringLiteral("Color"), QStringLiteral("GenreListBGColor"), value);
        }
    }
}

// Yardstick: reading the file's bytes forty times, nothing parsed.
void FileReadFortyTimes_50MB(benchmark::State &state)
{
    const QString &path = iniWithLongLine();
    for (auto _ : state) {
        for (int i = 0; i < 40; ++i) {
            QFile f(path);
            f.open(QIODevice::ReadOnly);
            benchmark::DoNotOptimize(f.readAll());
        }
    }
}

} // namespace

BENCHMARK(IniReadFortyKeys_50MBLine)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(FileReadFortyTimes_50MB)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
