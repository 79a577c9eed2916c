#pragma once

#include <QStringList>

#include <functional>

namespace hrb::dic {

// What a search offers the user to pick from: postal codes and addresses, or
// telephone numbers, addresses and names, as equal-length lists.
struct SearchResultList
{
    enum class Form { Postal, Telephone };
    Form form = Form::Postal;
    QStringList keys; // postal codes or telephone numbers
    QStringList addresses;
    QStringList names; // telephone form only
};

// Shows the list and answers the index of the chosen row, or -1 when the user
// cancelled. The result list dialog (showResultList) is installed from the
// start; tests may answer through their own chooser.
using ResultChooser = std::function<int(const SearchResultList &)>;

// Replaces the chooser; returns the previous one.
ResultChooser setResultChooser(ResultChooser chooser);
// -1 (cancelled) when no chooser is installed.
int chooseResult(const SearchResultList &list);

} // namespace hrb::dic
