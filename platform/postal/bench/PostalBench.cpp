/*
 * Benchmarks loading and searching a generated file of national size. The file is written once,
 * into a temporary directory, on first use. The search benchmarks share one dictionary loaded once
 * for the process, so each timed loop runs only the measured call.
 */
#include "platform/postal/PostalDictionary.h"
#include "platform/text/TextCodec.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace hrb::postal;

namespace {

constexpr int kRows = 125000;

// Adds 0xFEE0 to each ASCII digit, the form the published file uses: 13 becomes "１３".
QString fullWidthNumber(int n)
{
    QString s = QString::number(n);
    for (QChar &c : s)
        c = QChar(char16_t(c.unicode() + 0xFEE0));
    return s;
}

// A national file of the published size and shape: 47 prefectures, about
// 1,900 cities, towns with remarks and continued lines here and there.
QByteArray nationalFile()
{
    static const char16_t *const kinds[] = {u"町", u"台", u"丘", u"本町", u"新田"};
    QString text;
    text.reserve(kRows * 110);
    for (int i = 0; i < kRows; ++i) {
        // Prefectures change fastest, then 40 cities per prefecture, then the town number. Rows 0
        // and 1880 share prefecture 1 and city 1, with towns 0 and 1.
        const int pref = i % 47 + 1;
        const int city = (i / 47) % 40 + 1;
        const int town = i / (47 * 40);
        // i * 71 stays below 8999999 for every row here, so each row gets its own seven-digit
        // code.
        const QString code = QStringLiteral("%1").arg(1000000 + i * 71 % 8999999, 7, 10, QLatin1Char('0'));
        const QString prefName = QStringLiteral("県") + fullWidthNumber(pref);
        const QString cityName = QStringLiteral("市") + fullWidthNumber(city);
        QString townName = QString::fromUtf16(kinds[i % 5]) + fullWidthNumber(town);
        // Every 97th row carries a remark, which matching cuts off. It closes on the same line, so
        // no row continues onto the next.
        if (i % 97 == 0)
            townName += QStringLiteral("（次のビルを除く）");
        // Fifteen quoted columns with CRLF endings, shaped as the published lines.
        text += QStringLiteral("%1,\"%2  \",\"%3\",\"ｹﾝ\",\"ｼ\",\"ﾁｮｳ\",\"%4\",\"%5\",\"%6\",0,0,1,0,0,0\r\n")
                    .arg(10000 + pref * 1000 + city)
                    .arg(code.left(3), code, prefName, cityName, townName);
    }
    // Written as CP932, so loading goes through the same decoding as the published file.
    return hrb::encodeCp932(text);
}

struct NationalFile
{
    QTemporaryDir dir;
    QString path;
    NationalFile()
    {
        path = dir.filePath(PostalDictionary::fileName());
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(nationalFile());
    }
};

NationalFile &file()
{
    // Created on the first call, so the file is written outside any timed loop and removed with
    // the temporary directory at process exit.
    static NationalFile f;
    return f;
}

std::shared_ptr<const PostalDictionary> loaded()
{
    static auto dict = PostalDictionary::load(file().path).dictionary;
    return dict;
}

void BM_LoadNationalFile(benchmark::State &state)
{
    // The file is written before the clock runs: only its loading is timed.
    const QString path = file().path;
    for (auto _ : state) {
        auto result = PostalDictionary::load(path);
        benchmark::DoNotOptimize(result.dictionary);
        // Every generated line has a distinct code and no continuation, so a full load yields
        // exactly kRows entries.
        if (!result.dictionary || result.dictionary->size() != kRows)
            state.SkipWithError("file did not load");
    }
}
BENCHMARK(BM_LoadNationalFile)->Unit(benchmark::kMillisecond);

void BM_SearchPostalCode(benchmark::State &state)
{
    const auto dict = loaded();
    for (auto _ : state)
        benchmark::DoNotOptimize(dict->searchPostalCode(u"1000071"));
}
BENCHMARK(BM_SearchPostalCode)->Unit(benchmark::kMicrosecond);

void BM_SearchFullAddress(benchmark::State &state)
{
    const auto dict = loaded();
    // No address starts with this key, so searchAddress takes its fallback and cuts the key down
    // to a whole address.
    const QString key = QStringLiteral("県１３市２０町５０１２－３４－５");
    for (auto _ : state)
        benchmark::DoNotOptimize(dict->searchAddress(key));
}
BENCHMARK(BM_SearchFullAddress)->Unit(benchmark::kMicrosecond);

// The widest common case: a whole prefecture, thousands of hits.
void BM_SearchPrefecture(benchmark::State &state)
{
    const auto dict = loaded();
    // Prefectures run only from 1 to 47, so this prefix matches prefecture 13 alone: about 2,660
    // rows, from 125000 / 47.
    const QString key = QStringLiteral("県１３");
    for (auto _ : state) {
        auto hits = dict->searchAddress(key);
        state.counters["hits"] = double(hits.size());
        benchmark::DoNotOptimize(hits);
    }
}
BENCHMARK(BM_SearchPrefecture)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
