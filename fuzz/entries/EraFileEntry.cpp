#include "fuzz/Entries.h"

#include "datectrl/EraDateParser.h"
#include "datectrl/HrbCalCtrlCom.h"
#include "datectrl/HrbCalCtrlUtil.h"
#include "platform/core/ProgramFolder.h"

#include <QDir>
#include <QFileInfo>

namespace hrb::fuzz {

// data/era.dat as a user or another program left it: read, then used the way
// the date controls and lists use it.
void fuzzEraFile(QByteArrayView input)
{
    answerMessageBoxes();
    setProgramFolder(scratchFolder());
    const QString path = scratchFile(QStringLiteral("data/era.dat"), input);
    // An unreadable file is kept aside under a new name: one per run.
    QDir data = QFileInfo(path).dir();
    for (const QString &aside : data.entryList({QStringLiteral("era.dat.*")}, QDir::Files))
        data.remove(aside);
    EraTable table;
    const int fromFile = CHrbCalCtrlCom().ReadEraInfo(table);
    require(fromFile == 1 || table.size() == CHrbCalCtrlCom::builtInTable().size(),
        "an unusable era file gives the built-in table");

    const CHrbCalCtrlUtil util;
    for (const CHrbEra &row : table) {
        for (int year : {row.GetStartYear(), row.GetEndYear(), 100, 2004, 9999}) {
            const QString text = util.FromEra(0, year, 2, 29);
            (void)parseEraDate(text, table);
        }
        (void)parseEraDate(row.GetEraname() + QStringLiteral("1/1/1"), table);
        (void)parseEraDate(row.GetEraname() + QStringLiteral("99999999/12/31"), table);
        (void)row.ChkEra(2004);
    }
}

} // namespace hrb::fuzz
