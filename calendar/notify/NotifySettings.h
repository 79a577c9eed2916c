#pragma once

// How far ahead the start-up notification looks: the main program passes
// its settings in, so this library needs nothing of the application.
struct HrbNotifySettings
{
    int nNotifyDayKind = 0; // 0 days, 1 weeks, 2 months
    int nNotifyDayAmount = 0;
};
