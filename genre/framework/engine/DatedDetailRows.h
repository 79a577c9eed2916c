#pragma once

#include "datectrl/HrbCalCtrlUtil.h"
#include "genre/framework/dates/TextRoutines.h"
#include "genre/framework/module/GenreModule.h"

#include <QList>
#include <QStringList>

// The detail rows of a card — a grid whose row 0 is the title row and whose
// data rows each keep a date of their own — copied with the card and pasted
// back with it. The grid dialog offers GetGrid(), RowDate(row) and
// SetRowDate(row, date).
class CHrbDatedDetailRows
{
public:
    // A stored date text; an unreadable one becomes today.
    static hrb::DateTime StoredDate(const QString &text)
    {
        QString part = text;
        hrb::DateTime date = HrbParseDateText(part);
        CHrbGenreModule::DefaultToToday(date);
        return date;
    }

    bool IsEmpty() const { return m_rows.isEmpty(); }

    template<typename GridDlg> void Copy(GridDlg &dlg, int columns)
    {
        auto *grid = dlg.GetGrid();
        m_rows.clear();
        m_dates.clear();
        for (int r = 0; r < grid->rows(); ++r) {
            QStringList texts;
            for (int c = 0; c < columns; ++c)
                texts.append(grid->textMatrix(r, c));
            m_rows.append(texts);
            if (r >= 1)
                m_dates.append(dlg.RowDate(r) ? *dlg.RowDate(r) : CEraDate());
        }
    }

    // Into a grid just set up empty: every pasted row carries a date, the
    // copied one, or the day its date cell names.
    template<typename GridDlg> void Paste(GridDlg &dlg, int columns, int dateColumn) const
    {
        auto *grid = dlg.GetGrid();
        grid->setRows(int(m_rows.size()));
        for (int r = 0; r < m_rows.size(); ++r) {
            for (int c = 0; c < columns; ++c)
                grid->SetCellText(r, c, m_rows[r].value(c));
        }
        const bool datesMatch = m_dates.size() == grid->rows() - 1;
        for (int r = 1; r < grid->rows(); ++r) {
            if (datesMatch)
                dlg.SetRowDate(r, m_dates[r - 1]);
            else
                dlg.SetRowDate(r, CEraDate(1, StoredDate(grid->textMatrix(r, dateColumn))));
        }
    }

private:
    QList<QStringList> m_rows;
    QList<CEraDate> m_dates;
};
