#pragma once

#include "lookup/dic/LookupSettings.h"
#include "lookup/dic/ResultChooser.h"
#include "platform/core/ProgramFolder.h"
#include "platform/ini/IniFile.h"
#include "platform/testing/ProgramFolderInUse.h"
#include "platform/testing/TempProgramFolder.h"
#include "platform/testing/TestFolders.h"

#include <QDir>
#include <QFile>

namespace hrb::test {

// A temporary program folder the lookups work from, with the fixture's
// postal-code file and dial table in data/ unless told otherwise, and a
// chooser that records what it was offered and answers as scripted.
class LookupTestFolder final
{
public:
    explicit LookupTestFolder(bool withDictionary = true)
    {
        QDir().mkpath(m_folder.dataFolder());
        if (withDictionary) {
            copyFixture(QStringLiteral("KEN_ALL.CSV"));
            copyFixture(QStringLiteral("dialarea.csv"));
        }
        m_previous = dic::setResultChooser([this](const dic::SearchResultList &list) {
            offered.append(list);
            return answer;
        });
    }
    ~LookupTestFolder() { dic::setResultChooser(m_previous); }
    LookupTestFolder(const LookupTestFolder &) = delete;
    LookupTestFolder &operator=(const LookupTestFolder &) = delete;

    static QString fixtures()
    {
        return hrb::test::sourcePath(QStringLiteral("platform/postal/tests/fixtures"));
    }
    const TempProgramFolder &folder() const { return m_folder; }
    void setIni(const QString &section, const QString &key, const QString &value) const
    {
        ini::writeText(m_folder.iniFile(), section, key, value);
    }

    QList<dic::SearchResultList> offered;
    int answer = 0; // the row the user picks; -1 cancels

private:
    void copyFixture(const QString &name)
    {
        QFile::copy(fixtures() + QLatin1Char('/') + name, m_folder.dataFolder() + QLatin1Char('/') + name);
    }

    TempProgramFolder m_folder;
    ProgramFolderInUse m_inUse {m_folder.path()};
    dic::ResultChooser m_previous;
};

} // namespace hrb::test
