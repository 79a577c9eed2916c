#pragma once

#include <QString>
#include <QStringList>

namespace hrb::comdlg {

// The rules of the company list while the dialog is up, apart from the grid
// that shows it. Rows are numbered from 1 as the user sees them; 0 means no
// row is current.
class CompanyListEditor final
{
public:
    explicit CompanyListEditor(QStringList names = {})
        : m_names(std::move(names))
    { }

    const QStringList &names() const { return m_names; }
    // The grid's order after the user sorted it by the title.
    void setNames(QStringList names) { m_names = std::move(names); }

    // How many rows hold exactly this name.
    int find(const QString &name) const;

    enum class Outcome {
        Done,
        Ignored, // empty or already listed name: nothing changes
        NoRowChosen // "会社情報が選択されていません。"
    };
    Outcome add(const QString &name);
    // Renames the row unless another row already holds the name.
    Outcome update(int row, const QString &name);
    Outcome remove(int row);

    // The chosen row's number as text and its name; NoRowChosen when row is
    // not a data row.
    Outcome choose(int row, QString &number, QString &name) const;

private:
    bool isDataRow(int row) const { return row >= 1 && row <= m_names.size(); }

    QStringList m_names;
};

} // namespace hrb::comdlg
