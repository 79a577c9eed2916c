// A genre plug-in with a working card: records held in memory, a card with
// two listed fields (name, amount) and a call log the tests read through
// FakeGenre_Log. Switches: FAKE_NAME, FAKE_ID, FAKE_RECORDS (records at
// load), FAKE_WRITE_RESULT (CommandWrite fails with it), FAKE_DATED (dated
// items), FAKE_ICON_ID/FAKE_SMALL_ICON_ID.

#include "host/CalendarDataInfo.h"
#include "host/GenreModuleAbi.h"
#include "platform/ui/CardView.h"
#include "platform/ui/DialogUnits.h"

#include <QLineEdit>
#include <QPointer>
#include <QStringList>
#include <QVBoxLayout>

#ifndef FAKE_RECORDS
// Default: the genre starts with no records.
#define FAKE_RECORDS 0
#endif
#ifndef FAKE_WRITE_RESULT
// Default 0: CommandWrite stores the record; any other value is returned as CommandWrite's
// failure.
#define FAKE_WRITE_RESULT 0
#endif

namespace {

// The card's two field IDs, shared by g_table, the QLineEdit controls built in Startup and the
// lookups through field().
enum { kNameId = 1001, kAmountId = 1002 };

// Control table handed out by GetCtrlIDList, one row per field and ended by an all-zero row; the
// first row's ID is reported as the first ID.
st_CtrlWalk_Infomation g_table[] = {
    {kNameId, CW_MAXLENGTH, 20, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {kAmountId, CW_RANGE | CW_NUMERIC | CW_SINGLEBYTE, 0, 0, 0, 1000, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
};

// Shared by all entry points: index -1 means no current record, changed becomes 1 after a write or
// erase and is reported by IsChange, and card and list are QPointers so they read null once their
// widgets are gone.
struct State
{
    QStringList records;
    int index = -1;
    int changed = 0;
    QPointer<hrb::CardView> card;
    QPointer<QWidget> list;
    QStringList log;
    // Keeps the UTF-8 bytes FakeGenre_Log returns, so its pointer stays valid until the next call.
    QByteArray logText;
};

// A function-local static, built on first use, so it exists before the static Loader runs reset().
State &state()
{
    static State s;
    return s;
}

// Refills FAKE_RECORDS numbered records and clears selection, change flag and log; the card and
// list pointers are left alone.
void reset()
{
    State &s = state();
    s.records.clear();
    for (int i = 0; i < FAKE_RECORDS; ++i)
        s.records.append(QStringLiteral("記録%1").arg(i + 1));
    s.index = -1;
    s.changed = 0;
    s.log.clear();
}

void log(const QString &line)
{
    state().log.append(line);
}

// Null when there is no card (before Startup or after Shutdown) or no control of that ID, so
// callers then do nothing.
QLineEdit *field(int id)
{
    State &s = state();
    return s.card ? qobject_cast<QLineEdit *>(hrb::controlById(s.card->widget(), id)) : nullptr;
}

// Index -1 clears both fields; otherwise the name shows the record and the amount is always "1".
// Each setText also fires the card's controlChanged through the textChanged connection.
void showRecord()
{
    State &s = state();
    if (QLineEdit *name = field(kNameId))
        name->setText(s.index >= 0 ? s.records[s.index] : QString());
    if (QLineEdit *amount = field(kAmountId))
        amount->setText(s.index >= 0 ? QStringLiteral("1") : QString());
}

// Static object whose constructor fills the records as the library is loaded, before any entry
// point runs.
struct Loader
{
    Loader() { reset(); }
} g_loader;

} // namespace

#include "host/tests/plugins/TestGenreEntries.h"

HRBGM_EXPORT const char *FakeGenre_Log()
{
    State &s = state();
    s.logText = s.log.join(QLatin1Char(',')).toUtf8();
    return s.logText.constData();
}

HRBGM_EXPORT void FakeGenre_Reset()
{
    reset();
}

HRBGM_EXPORT int HrbGM_Initialize(st_HrbGenreModuleInitializeData *)
{
    log(QStringLiteral("Initialize"));
    return 0;
}

HRBGM_EXPORT int HrbGM_SafeDB(char *, char *)
{
    log(QStringLiteral("SafeDB"));
    return 0;
}

HRBGM_EXPORT int HrbGM_Startup(QWidget *parent, QWidget **list, QWidget **card)
{
    State &s = state();
    s.card = new hrb::CardView(parent);
    // The form starts without a parent; setWidget below makes the card its owner.
    auto *form = new QWidget;
    auto *layout = new QVBoxLayout(form);
    for (int id : {kNameId, kAmountId}) {
        auto *edit = new QLineEdit(form);
        hrb::setControlId(edit, id);
        layout->addWidget(edit);
        // As a genre's card does: every new text is reported, also one set
        // by code when a record is loaded.
        QObject::connect(edit, &QLineEdit::textChanged, s.card, [card = s.card.data(), id, edit] {
            Q_EMIT card->controlChanged(id, edit, hrb::CardView::Change::Text);
        });
    }
    s.card->setWidget(form);
    s.card->setWidgetResizable(true);
    s.list = new QWidget(parent);
    *card = s.card;
    *list = s.list;
    log(QStringLiteral("Startup"));
    return 0;
}

HRBGM_EXPORT int HrbGM_Shutdown()
{
    State &s = state();
    // Deleting a QPointer that already reads null does nothing, so a second Shutdown is harmless.
    delete s.card;
    delete s.list;
    log(QStringLiteral("Shutdown"));
    return 0;
}

HRBGM_EXPORT int HrbGM_ReloadList()
{
    log(QStringLiteral("ReloadList"));
    return 0;
}

HRBGM_EXPORT int HrbGM_CommandNew()
{
    state().index = -1;
    showRecord();
    log(QStringLiteral("New"));
    return 0;
}

HRBGM_EXPORT int HrbGM_CommandWrite()
{
    State &s = state();
    // Logged before the failure check, so a failed write still shows in the log.
    log(QStringLiteral("Write"));
    if (FAKE_WRITE_RESULT != 0)
        return FAKE_WRITE_RESULT;
    const QString text = field(kNameId) ? field(kNameId)->text() : QString();
    // With no current record the text becomes a new record, which is then current; otherwise the
    // current record is overwritten.
    if (s.index < 0) {
        s.records.append(text);
        s.index = int(s.records.size()) - 1;
    } else {
        s.records[s.index] = text;
    }
    s.changed = 1;
    return 0;
}

HRBGM_EXPORT int HrbGM_CommandErase()
{
    State &s = state();
    // Without a current record nothing is erased or logged.
    if (s.index < 0)
        return HRBGM_FAILED;
    s.records.removeAt(s.index);
    // Keeps the index inside the shortened list: erasing index 2 of three records leaves index 1;
    // erasing the only record leaves -1.
    s.index = std::min(s.index, int(s.records.size()) - 1);
    s.changed = 1;
    log(QStringLiteral("Erase"));
    return 0;
}

HRBGM_EXPORT int HrbGM_CommandCopy()
{
    log(QStringLiteral("Copy"));
    return 0;
}

HRBGM_EXPORT int HrbGM_CommandPaste()
{
    if (QLineEdit *name = field(kNameId))
        name->setText(QStringLiteral("貼り付け"));
    log(QStringLiteral("Paste"));
    return 0;
}

HRBGM_EXPORT int HrbGM_CommandSelect(int index)
{
    State &s = state();
    // With no records any index clears the selection; an index out of range fails without showing
    // or logging anything.
    if (index == -1 || s.records.isEmpty())
        s.index = -1;
    else if (index >= 0 && index < s.records.size())
        s.index = index;
    else
        return HRBGM_FAILED;
    showRecord();
    log(QStringLiteral("Select %1").arg(index));
    return 0;
}

HRBGM_EXPORT int HrbGM_GetNotifyData(
    hrb::DateTime *from, hrb::DateTime *, CalendarItemList *items, int notifyOnly)
{
    log(QStringLiteral("GetNotifyData %1").arg(notifyOnly));
#ifdef FAKE_DATED
    for (int i = 0; i < state().records.size(); ++i) {
        // One item per record on the from date, data ID 10 + i; the to date is ignored and the
        // caller owns the items.
        items->append(new CCalendarDataInfo(-1, 10 + i, i, 0, QIcon(), QIcon(), state().records[i], *from));
    }
#else
    Q_UNUSED(from);
    Q_UNUSED(items);
#endif
    return 0;
}

HRBGM_EXPORT int HrbGM_ChangeNotifyState(int dataId, int fieldId, int notify)
{
    log(QStringLiteral("NotifyState %1 %2 %3").arg(dataId).arg(fieldId).arg(notify));
    return 0;
}
