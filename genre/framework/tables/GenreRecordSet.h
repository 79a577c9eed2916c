#pragma once

#include "genre/framework/tables/GenreTableSpec.h"
#include "genre/framework/tables/VersionManageRecordSet.h"

#include <functional>

// A genre's record set: it creates the genre's table quartet (<T>, <T>_CTRL,
// <T>_PRINT_CTRL, <T>_SORT) in a data file that lacks them, recording each
// created table in VERSIONMANAGE. Tables that exist are never touched.
class CHrbGenreRecordSet : public CHrbVersionManageRecordSet
{
public:
    CHrbGenreRecordSet(const HrbGenreTableSpec &spec, const char *dataFile, const char *password);
    ~CHrbGenreRecordSet() override;

    // 1 when every table exists afterwards.
    int CreateGenreTable(char *dataFile, char *password) override;

    const HrbGenreTableSpec &Spec() const { return m_spec; }
    QString MainTable() const;
    QString SortTable() const;

protected:
    enum class Created { Yes, Existed, Failed };
    Created CreateOneTable(const QString &name, const QList<st_HrbGenreField> &fields, bool primaryIndex);
    bool AppendRow(const QString &table, const QStringList &texts);
    // The indexes the calendar reads a period by, made where missing.
    bool CreateCalendarIndexes();

private:
    const HrbGenreTableSpec &m_spec;
};
