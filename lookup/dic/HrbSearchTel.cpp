/*
 * Looks up a telephone number for the genre cards. SearchData checks the typed texts, then
 * CHrbTelData tries each configured root's telephone directory in Hrb.ini order and stops at the
 * first root with entries. When no root has any, CHrbDialData maps the number's first six digits
 * to areas through the dial table in the data folder. Each stage fills the parallel lists m_tels,
 * m_addresses and m_names with equal counts, which the single-hit path and ShowList index
 * together.
 */
#include "lookup/dic/HrbSearchTel.h"

#include "lookup/dic/LookupSettings.h"
#include "lookup/dic/ResultChooser.h"
#include "lookup/dic/SearchKeys.h"
#include "platform/postal/DialAreaTable.h"
#include "platform/postal/TelDirectory.h"

#include <QCursor>
#include <QDir>
#include <QFile>
#include <QGuiApplication>

#include <algorithm>

namespace {

constexpr long kNotFound = -1;
constexpr long kDialTableMissing = -18;

// Sets the wait cursor for its lifetime only when a QGuiApplication exists, and restores only what
// it set; under a bare QCoreApplication it does nothing. Copying is deleted so one override is
// never restored twice.
class WaitCursor final
{
public:
    WaitCursor()
    {
        if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        else
            m_active = false;
    }
    ~WaitCursor()
    {
        if (m_active)
            QGuiApplication::restoreOverrideCursor();
    }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;

private:
    bool m_active = true;
};

} // namespace

QString CHrbSearchTel::NothingFoundText(long count)
{
    if (count != kDialTableMissing)
        return QStringLiteral("該当する住所は見つかりませんでした。");
    QString text
        = QStringLiteral("市外局番の表 %1 がないか、読み込めません。次のフォルダに置いてください。\n%2")
              .arg(hrb::postal::DialAreaTable::fileName(), QDir::toNativeSeparators(hrb::dic::dataFolder()));
    // With no roots configured, any_of sees an empty range and yields false, so the note about the
    // directory is always added then.
    const QStringList roots = hrb::dic::telephoneSearchRoots(hrb::dic::iniPath());
    const bool directory = std::any_of(roots.cbegin(), roots.cend(), [](const QString &root) {
        return QFile::exists(QDir(root).filePath(hrb::postal::TelDirectory::fileName()));
    });
    if (!directory)
        text += QStringLiteral(
            "\n電話帳 %1 もありません。電話帳は Hrb.ini の [TelDirectory] の Root1, Root2, … "
            "に書いたフォルダに置きます。")
                    .arg(hrb::postal::TelDirectory::fileName());
    return text;
}

CHrbSearchTel::CHrbSearchTel() = default;

CHrbSearchTel::CHrbSearchTel(int bList)
    : m_mode(bList ? 1 : 2)
{ }

CHrbSearchTel::~CHrbSearchTel() = default;

long CHrbSearchTel::SearchData(QString &tel, QString &address, QString &name, long &count)
{
    if (tel.isEmpty() && address.isEmpty() && name.isEmpty())
        return -6;
    const int dspList = hrb::dic::readResultSettings(hrb::dic::iniPath()).dspList;
    m_tels.clear();
    m_addresses.clear();
    m_names.clear();

    CHrbTelData data(tel, address);
    // The digit test works on a copy: the caller's number stays as typed
    // unless an entry is taken.
    QString digits = tel;
    // GetTelDigitCount gives 6 or 0, so this refuses an empty number or one whose first six
    // non-hyphen characters are not all digits.
    if (CHrbTelData::GetTelDigitCount(digits) < 6)
        return -17;

    count = data.CvtTelData(m_tels, m_addresses, m_names);
    // Also taken for -18 from the dial table: count keeps that code for NothingFoundText while the
    // call returns -2.
    if (count < 1)
        return -2;

    // Single mode takes a lone hit and refuses several; list mode shows the list for several hits,
    // or for one when DspList is 1.
    if (m_mode == 2) {
        if (count > 1)
            return -3;
    } else if (count > 1 || dspList == 1) {
        return ShowList(tel, address, name);
    }
    tel = m_tels.first();
    address = m_addresses.first();
    name = m_names.first();
    return 0;
}

long CHrbSearchTel::ShowList(QString &tel, QString &address, QString &name)
{
    hrb::dic::SearchResultList list;
    list.form = hrb::dic::SearchResultList::Form::Telephone;
    list.keys = m_tels;
    list.addresses = m_addresses;
    list.names = m_names;
    // chooseResult gives -1 or an index below keys.size(); keys is m_tels and the three lists are
    // equal in length, so at() stays in range.
    const int chosen = hrb::dic::chooseResult(list);
    if (chosen < 0)
        return -4;
    tel = m_tels.at(chosen);
    address = m_addresses.at(chosen);
    name = m_names.at(chosen);
    return 0;
}

CHrbTelData::CHrbTelData(QString tel, QString address)
    : m_roots(hrb::dic::telephoneSearchRoots(hrb::dic::iniPath()))
    , m_tel(std::move(tel))
    , m_address(std::move(address))
{ }

long CHrbTelData::GetTelDigitCount(QString &tel)
{
    const std::optional<QString> digits = hrb::dic::dialDigits(tel);
    tel = digits.value_or(QString());
    return digits ? 6 : 0;
}

long CHrbTelData::CvtTelData(QStringList &tels, QStringList &addresses, QStringList &names)
{
    const WaitCursor wait;
    // Roots are tried in Hrb.ini order; CvtTel clears the lists first, so a root without entries
    // leaves nothing behind.
    for (const QString &root : std::as_const(m_roots)) {
        const long found = CvtTel(tels, addresses, names, root);
        if (found > 0)
            return found;
    }
    // Reached also when no root is configured; the fallback's count, 0 or -18 included, becomes
    // the result.
    return CHrbDialData(m_tel, m_address).CvtDialData(tels, addresses, names);
}

long CHrbTelData::CvtTel(QStringList &tels, QStringList &addresses, QStringList &names, const QString &root)
{
    tels.clear();
    addresses.clear();
    names.clear();
    if (m_tel.isEmpty())
        return kNotFound;
    const auto entries = hrb::postal::TelDirectory::search(root, m_tel);
    if (!entries || entries->isEmpty())
        return kNotFound;
    for (const hrb::postal::TelEntry &e : *entries) {
        tels.append(e.telephone);
        addresses.append(e.address);
        names.append(e.name);
    }
    // Every entry counts, so that a single-mode search with several entries
    // is refused like any other search with several hits.
    return long(entries->size());
}

CHrbDialData::CHrbDialData(QString tel, QString address)
    : m_tel(std::move(tel))
    , m_address(std::move(address))
{ }

long CHrbDialData::CvtDialData(QStringList &tels, QStringList &addresses, QStringList &names)
{
    tels.clear();
    addresses.clear();
    names.clear();
    const auto table = hrb::postal::DialAreaTable::load(
        QDir(hrb::dic::dataFolder()).filePath(hrb::postal::DialAreaTable::fileName()));
    // Checked before the number, so a missing table is reported even for unusable digits.
    if (!table)
        return kDialTableMissing;
    const std::optional<QString> prefix = hrb::dic::dialDigits(m_tel);
    if (!prefix)
        return 0;
    const QStringList areas = table->search(*prefix);
    for (const QString &area : areas) {
        // Each area row repeats the number as typed and has no name, keeping the three lists equal
        // in length.
        tels.append(m_tel);
        addresses.append(hrb::dic::withoutRemark(area));
        names.append(QString());
    }
    return long(areas.size());
}
