/*
 * Applies the company list's editing rules to a plain list of names, row r of the grid being index
 * r - 1. Each operation reports an Outcome and changes the list only when that Outcome is Done.
 */
#include "lookup/comdlg/CompanyListEditor.h"

namespace hrb::comdlg {

int CompanyListEditor::find(const QString &name) const
{
    // Counts exact, case-sensitive matches; 0 means the name is free.
    return int(m_names.count(name));
}

CompanyListEditor::Outcome CompanyListEditor::add(const QString &name)
{
    if (name.isEmpty() || find(name) != 0)
        return Outcome::Ignored;
    m_names.append(name);
    return Outcome::Done;
}

CompanyListEditor::Outcome CompanyListEditor::update(int row, const QString &name)
{
    if (!isDataRow(row))
        return Outcome::NoRowChosen;
    // An empty name would be stored as a company without a name, which adding
    // refuses as well.
    if (name.isEmpty())
        return Outcome::Ignored;
    const int listed = find(name);
    // A row may keep its own name: with rows A and B, update(2, "B") is Done, while update(2, "A")
    // is Ignored.
    if (listed == 0 || (listed == 1 && m_names.at(row - 1) == name)) {
        m_names[row - 1] = name;
        return Outcome::Done;
    }
    return Outcome::Ignored;
}

CompanyListEditor::Outcome CompanyListEditor::remove(int row)
{
    if (!isDataRow(row))
        return Outcome::NoRowChosen;
    m_names.removeAt(row - 1);
    return Outcome::Done;
}

CompanyListEditor::Outcome CompanyListEditor::choose(int row, QString &number, QString &name) const
{
    if (!isDataRow(row))
        return Outcome::NoRowChosen;
    number = QString::number(row);
    name = m_names.at(row - 1);
    return Outcome::Done;
}

} // namespace hrb::comdlg
