#pragma once

// The entry points a test genre with records in memory answers from its
// state alone. A test genre includes this after its own State (records,
// index, changed), state() and control table g_table, and builds with
// FAKE_NAME, FAKE_ID and optionally FAKE_ICON_ID / FAKE_SMALL_ICON_ID.

#include "host/GenreModuleAbi.h"
#include "host/tests/plugins/TestGenreInfo.h"

#ifndef FAKE_ICON_ID
#define FAKE_ICON_ID 0
#endif
#ifndef FAKE_SMALL_ICON_ID
#define FAKE_SMALL_ICON_ID 0
#endif

HRBGM_EXPORT int HrbGM_Infomation(st_HrbGenreModuleInfomation *info)
{
    return hrb::test::fillInfomation(info, FAKE_NAME, FAKE_ID, FAKE_ICON_ID, FAKE_SMALL_ICON_ID);
}

HRBGM_EXPORT int HrbGM_GetDataCount(int *count)
{
    *count = int(state().records.size());
    return 0;
}

HRBGM_EXPORT int HrbGM_GetNowIndex(int *index)
{
    *index = state().index;
    return 0;
}

HRBGM_EXPORT int HrbGM_IsChange(int *changed)
{
    *changed = state().changed;
    return 0;
}

HRBGM_EXPORT int HrbGM_DatabaseClose()
{
    return 0;
}

HRBGM_EXPORT int HrbGM_GetCtrlIDList(st_CtrlWalk_Infomation **table, unsigned int *firstId)
{
    *table = g_table;
    *firstId = unsigned(g_table[0].nCtrlID);
    return 0;
}
