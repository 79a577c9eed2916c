/*
 * Keeps one process-wide chooser, the result list dialog at first, which setResultChooser swaps
 * and chooseResult calls.
 */
#include "lookup/dic/ResultChooser.h"

#include "lookup/dic/HrbSchDataListDlg.h"

#include <QLoggingCategory>

namespace {
Q_LOGGING_CATEGORY(lcDic, "hrb.dic")
} // namespace

namespace hrb::dic {

namespace {
ResultChooser &current()
{
    static ResultChooser chooser = showResultList;
    return chooser;
}
} // namespace

ResultChooser setResultChooser(ResultChooser chooser)
{
    ResultChooser previous = std::move(current());
    current() = std::move(chooser);
    return previous;
}

int chooseResult(const SearchResultList &list)
{
    if (!current()) {
        qCWarning(lcDic, "no result list installed; %lld results offered as cancelled",
            static_cast<long long>(list.keys.size()));
        return -1;
    }
    const int chosen = current()(list);
    // Any answer outside 0 to keys.size() - 1 counts as cancelled, so callers can index their
    // lists directly.
    return chosen >= 0 && chosen < list.keys.size() ? chosen : -1;
}

} // namespace hrb::dic
