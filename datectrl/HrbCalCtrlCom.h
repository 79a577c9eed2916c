#pragma once

#include "datectrl/HrbEra.h"

#include <QString>

#include <optional>

class QWidget;

// Reads and writes the era file <program folder>/data/era.dat and holds the
// small helpers the date controls share. No table is cached: every reader
// reads the file anew, so an edited file counts from the next reader on.
class CHrbCalCtrlCom
{
public:
    CHrbCalCtrlCom() = default;
    virtual ~CHrbCalCtrlCom() = default;

    // Appends the era table to table: 1 when the rows came from the file, 0
    // when the built-in table was used (and written out as a new file).
    int ReadEraInfo(EraTable &table);
    // Writes table to the era file; 1 on success, 0 otherwise.
    int WriteFile(const EraTable &table);

    // Date fields take single-byte input only.
    static void ImeOff(QWidget *window);
    static bool ChkInputDay(int day);
    // "1月" .. "12月" give 1 .. 12, any other text 0.
    static int GetStrToMonth(const QString &text);

    static EraTable builtInTable();

    // <program folder>/data/era.dat
    static QString eraFilePath();

private:
    // Moves an unreadable era file to a new time-stamped name beside it.
    static std::optional<QString> setAside(const QString &path);
};
