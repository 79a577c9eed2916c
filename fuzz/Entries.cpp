/*
 * Holds the table that maps fuzz target names to their entry functions, together with the helpers
 * the entries share. require aborts the run when a promised property fails, and splitInput cuts
 * one input into several NUL-separated pieces. scratchFolder and scratchFile give a per-process
 * folder in which a reader finds its files. answerMessageBoxes installs, once per process, a
 * handler that answers every dialog without a screen.
 */
#include "fuzz/Entries.h"

#include "platform/msgbox/MessageBox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace hrb::fuzz {

namespace {
const Target kTargets[] = {
    {"ini_file", fuzzIniFile},
    {"era_file", fuzzEraFile},
    {"date_text", fuzzDateText},
    {"clipboard_record", fuzzClipboardRecord},
    {"company_list", fuzzCompanyList},
    {"postal_dictionary", fuzzPostalDictionary},
    {"tel_directory", fuzzTelDirectory},
    {"jet_sql", fuzzJetSql},
    {"earlier_file", fuzzEarlierFile},
    {"child_reply", fuzzChildReply},
    {"pdf_text_layer", fuzzPdfTextLayer},
    {"data_file", fuzzDataFile},
    {"hot_journal", fuzzHotJournal},
};
} // namespace

std::span<const Target> targets()
{
    return kTargets;
}

Entry entryNamed(const char *name)
{
    // A linear scan of the targets in order; the first one whose name is equal wins.
    for (const Target &t : kTargets) {
        if (std::strcmp(t.name, name) == 0)
            return t.entry;
    }
    return nullptr;
}

void require(bool holds, const char *what)
{
    if (holds)
        return;
    // Aborting, rather than returning, makes the fuzzer record the input as a crash.
    std::fprintf(stderr, "fuzz: broken promise: %s\n", what);
    std::abort();
}

QList<QByteArray> splitInput(QByteArrayView input, int parts)
{
    QList<QByteArray> out;
    qsizetype start = 0;
    // At most parts - 1 cuts are made, so any later NULs stay inside the last piece.
    while (int(out.size()) < parts - 1) {
        const qsizetype nul = input.indexOf('\0', start);
        if (nul < 0)
            break;
        out.append(input.sliced(start, nul - start).toByteArray());
        start = nul + 1;
    }
    // When the input ends in a NUL, start equals the size and the piece is empty. For example,
    // "a\0b" split into 3 gives "a", "b" and "", the last one added by the padding loop.
    out.append(input.sliced(std::min(start, input.size())).toByteArray());
    while (int(out.size()) < parts)
        out.append(QByteArray());
    return out;
}

QString scratchFolder()
{
    // One folder per process, removed at exit; the readers find their files
    // there as they would in a program folder. In memory where the system
    // offers it: the readers' atomic writes sync every file.
    static const QString base
        = QFileInfo(QStringLiteral("/dev/shm")).isWritable() ? QStringLiteral("/dev/shm") : QDir::tempPath();
    // Static, so it is made on the first call and removed when the process ends.
    static QTemporaryDir dir(base + QStringLiteral("/hrb-fuzz-XXXXXX"));
    return dir.path();
}

QString scratchFile(const QString &relativePath, QByteArrayView bytes)
{
    const QString path = scratchFolder() + u'/' + relativePath;
    // Makes any subfolders in the relative path, e.g. data/, before the file is opened.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    require(file.open(QIODevice::WriteOnly | QIODevice::Truncate), "scratch file opens");
    require(file.write(bytes.data(), bytes.size()) == bytes.size(), "scratch file written");
    return path;
}

void answerMessageBoxes()
{
    static const bool installed = [] {
        // Ok is answered with Ok and YesNo with No; every other button set gets Cancel.
        setMessageBoxHandler([](const MessageBoxRequest &request) {
            switch (request.buttons) {
            case MsgButtons::Ok:
                return int(IdOk);
            case MsgButtons::YesNo:
                return int(IdNo);
            case MsgButtons::OkCancel:
            case MsgButtons::YesNoCancel:
            case MsgButtons::RetryCancel:
                break;
            }
            return int(IdCancel);
        });
        return true;
    }();
    (void)installed;
}

} // namespace hrb::fuzz
