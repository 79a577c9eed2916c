#pragma once

// What a test hands the dated test genre: its records with one date each.
// A recurring record comes back on its day in every month of a period.
struct DatedGenreRecord
{
    int dataId;
    int year;
    int month;
    int day;
    const char *comment; // UTF-8
    int notify; // the notify flag of the date
    int monthly; // recurs every month
};

extern "C" {
using PFN_DatedGenre_SetRecords = void (*)(const DatedGenreRecord *records, int count);
using PFN_DatedGenre_Log = const char *(*)();
}
