#pragma once

// The bars' commands are registered message numbers, so that every library
// agrees on them without sharing constants; the main program copies these
// two records from the bars at start-up.
struct st_HrbMenuBarIDs
{
    unsigned int nCalendarID = 0; // "HRB_ID_CALENDAR"
    unsigned int nBackupID = 0; // "HRB_ID_BACKUP"
    unsigned int nRestoreID = 0; // "HRB_ID_RESTORE"
    unsigned int nPrintID = 0; // "HRB_ID_PRINT"
    unsigned int nSetupID = 0; // "HRB_ID_SETUP"
    unsigned int nProfitLostID = 0; // "HRB_ID_PROFITLOST"
    unsigned int nExampleID = 0; // "HRB_ID_EXAMPLE"
    unsigned int nHelpID = 0; // "HRB_ID_HELP"
};

struct st_HrbEditBarIDs
{
    unsigned int nNewID = 0; // "ID_EDIT_NEW"
    unsigned int nWriteID = 0; // "ID_EDIT_WRITE"
    unsigned int nEraseID = 0; // "ID_EDIT_ERASE"
    unsigned int nCopyID = 0; // "ID_EDIT_COPY"
    unsigned int nPasteID = 0; // "ID_EDIT_PASTE"
    unsigned int nRecordFirstID = 0; // "ID_RECORD_FIRST"
    unsigned int nRecordFinishID = 0; // "ID_RECORD_FINISH"
    unsigned int nRecordScrollID = 0; // "ID_RECORD_SCROLL"
};

// The exit button's command, the frame's standard exit command number.
constexpr unsigned int ID_APP_EXIT = 0xE141;
