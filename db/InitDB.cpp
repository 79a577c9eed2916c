// The start-up check of the data file. At every moment at least one whole
// copy of the data exists under a name the next start looks for: the
// compacted file is written beside the data file first and only then swapped
// in, every rename refuses to replace, and every step is checked.

#include "db/HrbDaoRecordSet.h"
#include "db/StartupCopy.h"

#include "platform/dao/Connection.h"
#include "platform/dao/Dynaset.h"
#include "platform/files/FileOps.h"

#include <QRandomGenerator>

namespace {

const QString kNoDatabase = QStringLiteral("データベース情報がありません");
const QString kBadName = QStringLiteral("データベース情報に誤りがあります");
const QString kJapaneseLocale = QStringLiteral(";LANGID=0x0411;CP=932;COUNTRY=0");

QString temporaryBeside(const QString &file)
{
    QString name;
    do {
        name = file
            + QStringLiteral(".new-%1").arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
    } while (hrb::files::exists(name));
    return name;
}

} // namespace

int CHrbDaoRecordSet::InitDB()
{
    return hrb::db::guarded(m_pszErrorMsg, [&]() -> int {
        if (!m_pDaoDB) {
            SetError(kNoDatabase);
            return 0;
        }
        const QString file = m_pDaoDB->GetDBFileName();
        if (file.isEmpty()) {
            SetError(kNoDatabase);
            return 0;
        }
        const QString copy = hrb::startupCopyPath(file);
        if (copy.isEmpty()) {
            SetError(kBadName);
            return 0;
        }
        if (const hrb::dao::Result engine = hrb::dao::Connection::checkEngine(); !engine) {
            SetError(engine.text());
            return 2;
        }
        m_set.reset();
        if (!m_pDaoDB->CloseDB())
            return CopyDbError();

        const QByteArray password = m_pDaoDB->GetPassword().toUtf8();
        auto failed = [&](const QString &text, int result = 0) {
            SetError(text);
            return result;
        };
        auto removeQuietly = [](const QString &path) {
            if (hrb::files::exists(path))
                (void)hrb::files::remove(path);
        };

        // The data file is missing but the start-up copy is there: a previous
        // check or session was cut short. The copy is the data; bring it back.
        if (!hrb::files::exists(file) && hrb::files::exists(copy)) {
            if (const hrb::Status s = hrb::files::renameNoReplace(copy, file); !s)
                return failed(
                    QStringLiteral("起動時のコピーをデータファイルに戻せません: %1").arg(s.error()));
        }

        if (hrb::files::exists(file)) {
            const QString compacted = temporaryBeside(file);
            const hrb::dao::Result r
                = hrb::dao::compactFile(file, compacted, password, hrb::dao::GeneralOrder);
            if (!r) {
                removeQuietly(compacted);
                return failed(
                    r.code() == hrb::dao::WrongPassword ? QStringLiteral("パスワードが違います。") : r.text(),
                    r.code() == hrb::dao::EngineUnavailable ? 2 : 0);
            }
            // The old start-up copy goes only now, while the data file and its
            // compacted copy both exist.
            if (hrb::files::exists(copy)) {
                if (const hrb::Status s = hrb::files::remove(copy); !s) {
                    removeQuietly(compacted);
                    return failed(QStringLiteral("以前の起動時のコピーを削除できません: %1").arg(s.error()));
                }
            }
            if (const hrb::Status s = hrb::files::renameNoReplace(file, copy); !s) {
                removeQuietly(compacted);
                return failed(QStringLiteral("起動時のコピーを作成できません: %1").arg(s.error()));
            }
            if (const hrb::Status s = hrb::files::renameNoReplace(compacted, file); !s) {
                // Put the data file back as it was; the compacted copy goes.
                const hrb::Status back = hrb::files::renameNoReplace(copy, file);
                if (back)
                    removeQuietly(compacted);
                return failed(QStringLiteral("最適化したデータファイルを置けません: %1").arg(s.error()));
            }
            return 1;
        }

        // No data at all: a new empty file, created aside and compacted into place.
        const QString fresh = temporaryBeside(file);
        if (!m_pDaoDB->CreateKeyed(fresh, kJapaneseLocale, 2, m_pDaoDB->GetPassword())) {
            CopyDbError();
            removeQuietly(fresh);
            return hrb::dao::Connection::checkEngine() ? 0 : 2;
        }
        m_pDaoDB->CloseDB();
        const hrb::dao::Result r = hrb::dao::compactFile(fresh, file, password, hrb::dao::GeneralOrder);
        removeQuietly(fresh);
        if (!r)
            return failed(r.text(), r.code() == hrb::dao::EngineUnavailable ? 2 : 0);
        return 1;
    });
}
