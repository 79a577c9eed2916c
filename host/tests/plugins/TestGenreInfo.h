#pragma once

#include "host/GenreModuleAbi.h"

#include <cstring>

namespace hrb::test {

// What a test genre's HrbGM_Infomation reports: its caption and id,
// version 1.00 and its icon resources.
inline int fillInfomation(
    st_HrbGenreModuleInfomation *info, const char *name, const char *id, int iconId = 0, int smallIconId = 0)
{
    if (!info)
        return HRBGM_NULL_RECORD;
    std::strcpy(info->name, name);
    std::strcpy(info->id, id);
    info->version = 100;
    info->iconId = iconId;
    info->smallIconId = smallIconId;
    return 0;
}

} // namespace hrb::test
