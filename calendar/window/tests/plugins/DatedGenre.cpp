// A genre plug-in whose records the test sets (DatedGenre_SetRecords), each
// with one date; it answers the calendar and notification calls from memory
// and logs record selections and notify changes (DatedGenre_Log). Switches:
// FAKE_NAME, FAKE_ID.

#include "calendar/window/tests/plugins/DatedGenre.h"
#include "host/CalendarDataInfo.h"
#include "host/GenreModuleAbi.h"
#include "platform/ui/CardView.h"

#include <QPointer>
#include <QStringList>

#include <vector>

namespace {

// One record as the test set it, its date already built from year, month and day. A monthly record
// recurs on its date's day in the months after its own.
struct Record
{
    int dataId;
    QDate date;
    QString comment;
    int notify;
    bool monthly;
};

// All of the plug-in's memory. state() keeps one instance for the whole process, so every exported
// call sees the same records, log and widgets. card and list are guarded pointers that become null
// if their widgets are deleted elsewhere.
struct State
{
    std::vector<Record> records;
    QStringList log;
    // Holds the joined log after DatedGenre_Log returns, because the caller gets a pointer into
    // it. That pointer stays valid only until the next call.
    QByteArray logText;
    // The row of the last accepted HrbGM_CommandSelect, or -1 before any.
    int index = -1;
    int changed = 0; // never: the card takes no input
    QPointer<hrb::CardView> card;
    QPointer<QWidget> list;
};

State &state()
{
    static State s;
    return s;
}

st_CtrlWalk_Infomation g_table[] = {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}};

void addItem(CalendarItemList *items, const Record &record, int row, const QDate &date)
{
    items->append(new CCalendarDataInfo(
        -1, record.dataId, row, 0, QIcon(), QIcon(), record.comment, hrb::DateTime(date)));
}

} // namespace

#define FAKE_ICON_ID 1
#define FAKE_SMALL_ICON_ID 1
#include "host/tests/plugins/TestGenreEntries.h"

// Replaces every record and empties the log, so each test starts from its own data. A count of
// zero leaves no records.
HRBGM_EXPORT void DatedGenre_SetRecords(const DatedGenreRecord *records, int count)
{
    State &s = state();
    s.records.clear();
    s.records.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i) {
        const DatedGenreRecord &r = records[i];
        s.records.push_back({r.dataId, QDate(r.year, r.month, r.day), QString::fromUtf8(r.comment), r.notify,
            r.monthly != 0});
    }
    s.log.clear();
}

HRBGM_EXPORT const char *DatedGenre_Log()
{
    State &s = state();
    // Entries are joined with commas, e.g. "Select 2,NotifyState 7 0 1".
    s.logText = s.log.join(QLatin1Char(',')).toUtf8();
    return s.logText.constData();
}

HRBGM_EXPORT int HrbGM_Initialize(st_HrbGenreModuleInitializeData *)
{
    return 0;
}

HRBGM_EXPORT int HrbGM_SafeDB(char *, char *)
{
    return 0;
}

HRBGM_EXPORT int HrbGM_Startup(QWidget *parent, QWidget **list, QWidget **card)
{
    State &s = state();
    s.card = new hrb::CardView(parent);
    s.card->setWidget(new QWidget);
    s.list = new QWidget(parent);
    *card = s.card;
    *list = s.list;
    return 0;
}

HRBGM_EXPORT int HrbGM_Shutdown()
{
    State &s = state();
    delete s.card;
    delete s.list;
    return 0;
}

HRBGM_EXPORT int HrbGM_ReloadList()
{
    return 0;
}

// A row past the last record is refused. An accepted row is kept and logged as "Select <row>".
HRBGM_EXPORT int HrbGM_CommandSelect(int index)
{
    State &s = state();
    if (index >= int(s.records.size()))
        return HRBGM_FAILED;
    s.index = index;
    s.log.append(QStringLiteral("Select %1").arg(index));
    return 0;
}

// Appends one calendar item for each date of a record that falls from..to, comparing dates only
// and ignoring times. With notifyOnly set, records whose notify is 0 are skipped. The row passed
// on is the record's place in the list the test set.
HRBGM_EXPORT int HrbGM_GetNotifyData(
    hrb::DateTime *from, hrb::DateTime *to, CalendarItemList *items, int notifyOnly)
{
    const QDate first = from->date();
    const QDate last = to->date();
    const std::vector<Record> &records = state().records;
    for (int row = 0; row < int(records.size()); ++row) {
        const Record &record = records[std::size_t(row)];
        if (notifyOnly && !record.notify)
            continue;
        if (!record.monthly) {
            if (record.date >= first && record.date <= last)
                addItem(items, record, row, record.date);
            continue;
        }
        // Its day in every month of the period, the month's last day for a
        // shorter month.
        for (QDate month(first.year(), first.month(), 1); month <= last; month = month.addMonths(1)) {
            // Day 31 in February 2024 gives 29 February. The date >= record.date test keeps out
            // the months before the record's own. first and last trim the partly covered first and
            // last months.
            const QDate date(month.year(), month.month(), std::min(record.date.day(), month.daysInMonth()));
            if (date >= first && date <= last && date >= record.date)
                addItem(items, record, row, date);
        }
    }
    return 0;
}

// Sets notify on every record with that data id, however many match, and on none if the id is
// unknown. The call is logged even when nothing matched, and fieldId only reaches the log.
HRBGM_EXPORT int HrbGM_ChangeNotifyState(int dataId, int fieldId, int notify)
{
    State &s = state();
    for (Record &record : s.records) {
        if (record.dataId == dataId)
            record.notify = notify;
    }
    s.log.append(QStringLiteral("NotifyState %1 %2 %3").arg(dataId).arg(fieldId).arg(notify));
    return 0;
}
