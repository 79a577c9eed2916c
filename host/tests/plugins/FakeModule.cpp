// A genre plug-in reduced to its entry points, with switches that make it
// lack an entry point or fail a call. It counts the calls it gets so that
// tests can tell whether the host called it at all. FAKE_HOLD: asked to
// describe itself, it keeps the program's start busy while the file that
// HRB_TEST_HOLD_FILE names exists, as a slow start on a busy machine does.
// FAKE_NOTHING_DUE: no dated items, so a start shows no notification.

#include "host/CalendarDataInfo.h"
#include "host/GenreModuleAbi.h"
#include "host/tests/plugins/TestGenreInfo.h"

#include <QWidget>

#ifdef FAKE_HOLD
#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

#include <chrono>
#endif

#ifndef FAKE_INFO_RESULT
#define FAKE_INFO_RESULT 0
#endif
#ifndef FAKE_INIT_RESULT
#define FAKE_INIT_RESULT 0
#endif

namespace {
int g_selectCalls = 0;
}

HRBGM_EXPORT int HrbGM_Infomation(st_HrbGenreModuleInfomation *info)
{
#ifdef FAKE_HOLD
    // Bounded, so a test that went wrong leaves no program hanging.
    const QString hold = qEnvironmentVariable("HRB_TEST_HOLD_FILE");
    QDeadlineTimer deadline(std::chrono::minutes(2));
    while (!hold.isEmpty() && QFile::exists(hold) && !deadline.hasExpired())
        QThread::msleep(20);
#endif
    const int result = hrb::test::fillInfomation(info, FAKE_NAME, FAKE_ID);
    return result != 0 ? result : FAKE_INFO_RESULT;
}

HRBGM_EXPORT int HrbGM_Initialize(st_HrbGenreModuleInitializeData *)
{
    return FAKE_INIT_RESULT;
}

HRBGM_EXPORT int HrbGM_Startup(QWidget *parent, QWidget **list, QWidget **card)
{
    *list = new QWidget(parent);
    *card = new QWidget(parent);
    return 0;
}

#ifndef FAKE_NO_SHUTDOWN
HRBGM_EXPORT int HrbGM_Shutdown()
{
    return 0;
}
#endif

HRBGM_EXPORT int HrbGM_CommandSelect(int)
{
    ++g_selectCalls;
    return 0;
}

// Reports how often CommandSelect ran.
HRBGM_EXPORT int HrbGM_GetDataCount(int *count)
{
    *count = g_selectCalls;
    return 0;
}

#ifndef FAKE_NO_COPY
HRBGM_EXPORT int HrbGM_CommandCopy()
{
    return 0;
}
#endif

#ifndef FAKE_NOTHING_DUE
HRBGM_EXPORT int HrbGM_GetNotifyData(hrb::DateTime *from, hrb::DateTime *, CalendarItemList *items, int)
{
    items->append(new CCalendarDataInfo(-1, 7, 0, 0, QIcon(), QIcon(), QStringLiteral("受診"), *from));
    return 0;
}
#endif
