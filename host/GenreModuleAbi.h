#pragma once

// The boundary between the host and the genre plug-ins: the records that
// cross it and the nineteen entry points every plug-in exports by name.
// Host and plug-ins are built in one tree by one compiler, so the C++ types
// named here (widgets, dates, the calendar item list) cross it as they are;
// extern "C" only keeps the names unmangled.

#include "platform/datetime/DateTime.h"

#include <QList>

#include <cstddef>
#include <cstdint>

class QWidget;
class CCalendarDataInfo;

using CalendarItemList = QList<CCalendarDataInfo *>;

// Module to host: filled by HrbGM_Infomation into a zeroed block the host
// owns. Texts are NUL-terminated UTF-8; a missing text is an empty string.
struct st_HrbGenreModuleInfomation
{
    std::uint32_t reserved0;
    char name[256]; // genre group, "$/", genre
    char id[256]; // short ASCII word naming the module and its main table
    char description[256];
    char reserved1[256];
    std::uint32_t version;
    std::int32_t iconId;
    std::int32_t smallIconId;
    char catalogSql[1024];
    char chronologySql[1024];
    char chronologyPrintControlSql[1024];
};
static_assert(sizeof(st_HrbGenreModuleInfomation) == 4112);
static_assert(offsetof(st_HrbGenreModuleInfomation, name) == 4);
static_assert(offsetof(st_HrbGenreModuleInfomation, id) == 260);
static_assert(offsetof(st_HrbGenreModuleInfomation, description) == 516);
static_assert(offsetof(st_HrbGenreModuleInfomation, version) == 1028);
static_assert(offsetof(st_HrbGenreModuleInfomation, iconId) == 1032);
static_assert(offsetof(st_HrbGenreModuleInfomation, smallIconId) == 1036);
static_assert(offsetof(st_HrbGenreModuleInfomation, catalogSql) == 1040);
static_assert(offsetof(st_HrbGenreModuleInfomation, chronologySql) == 2064);
static_assert(offsetof(st_HrbGenreModuleInfomation, chronologyPrintControlSql) == 3088);

// Host to module: the module copies the three texts (local 8-bit file names
// for the paths).
struct st_HrbGenreModuleInitializeData
{
    char *iniPath;
    char *dataFile;
    char *password;
};

// One entry of a card's control table; the table ends with nCtrlID 0 and
// belongs to the module.
struct st_CtrlWalk_Infomation
{
    std::int32_t nCtrlID;
    std::uint32_t dwFlags;
    std::int32_t nMaxLength;
    std::int32_t nReserved;
    double dMin;
    double dMax;
    std::int32_t nFromDateID;
    std::int32_t nToDateID;
    std::int32_t nFromLabelID;
    std::int32_t nToLabelID;
    std::int32_t nParentDlgID;
    std::int32_t nDateGroup;
};
static_assert(sizeof(st_CtrlWalk_Infomation) == 56);
static_assert(offsetof(st_CtrlWalk_Infomation, dMin) == 16);
static_assert(offsetof(st_CtrlWalk_Infomation, nFromDateID) == 32);
static_assert(offsetof(st_CtrlWalk_Infomation, nDateGroup) == 52);

enum : std::uint32_t {
    CW_SINGLEBYTE = 0x0001,
    CW_IMECLOSE = 0x0002,
    CW_MAXLENGTH = 0x0004,
    CW_RANGE = 0x0008,
    CW_CHILDDLG = 0x0010,
    CW_CURRENCY = 0x0020,
    CW_INTEGER = 0x0040,
    CW_NUMERIC = 0x0080,
    CW_DATEPAIR = 0x0100,
    CW_DATE_ERA = 0x0200,
    CW_DATE_YEAR = 0x0400,
    CW_DATE_MONTH = 0x0800,
    CW_DATE_DAY = 0x1000,
};

// Result codes of the entry points, and the host's own.
enum : int {
    HRBGM_OK = 0,
    HRBGM_FAILED = 0x8000, // failure, not implemented, or no module object
    HRBGM_ARG_ERROR = 0x8001, // an argument error reported by a genre
    HRBGM_ARG_ERROR_2 = 0x8002, // host: an argument error reported by the module
    HRBGM_NULL_RECORD = 0x8004, // a null record passed to HrbGM_Infomation
    HRBGM_NOT_A_MODULE = 0xA000, // host: a required entry point is missing
};

extern "C" {
using PFN_HrbGM_Infomation = int (*)(st_HrbGenreModuleInfomation *);
using PFN_HrbGM_Initialize = int (*)(st_HrbGenreModuleInitializeData *);
using PFN_HrbGM_Startup = int (*)(QWidget *parent, QWidget **listWindow, QWidget **cardWindow);
using PFN_HrbGM_Shutdown = int (*)();
using PFN_HrbGM_GetDataCount = int (*)(int *);
using PFN_HrbGM_GetNowIndex = int (*)(int *);
using PFN_HrbGM_IsChange = int (*)(int *);
using PFN_HrbGM_SafeDB = int (*)(char *dataFile, char *password);
using PFN_HrbGM_DatabaseClose = int (*)();
using PFN_HrbGM_CommandNew = int (*)();
using PFN_HrbGM_CommandWrite = int (*)();
using PFN_HrbGM_CommandErase = int (*)();
using PFN_HrbGM_CommandCopy = int (*)();
using PFN_HrbGM_CommandPaste = int (*)();
using PFN_HrbGM_CommandSelect = int (*)(int index);
using PFN_HrbGM_GetCtrlIDList = int (*)(st_CtrlWalk_Infomation **table, unsigned int *firstId);
using PFN_HrbGM_ReloadList = int (*)();
using PFN_HrbGM_GetNotifyData
    = int (*)(hrb::DateTime *from, hrb::DateTime *to, CalendarItemList *items, int notifyOnly);
using PFN_HrbGM_ChangeNotifyState = int (*)(int dataId, int fieldId, int state);
}

// Marks an entry point of a plug-in; everything else in a plug-in is hidden.
#define HRBGM_EXPORT extern "C" __attribute__((visibility("default")))
