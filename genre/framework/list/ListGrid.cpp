#include "genre/framework/list/ListGrid.h"

#include <QFontMetrics>
#include <QHash>
#include <QHeaderView>

#include <algorithm>

CHrbListGrid::CHrbListGrid(QWidget *parent)
    : hrb::CardGridBase(parent)
{ }

// The grid's own sizing shapes every cell's text; a list of 10,000 records
// would take a good part of a second. Widths here add up the advances of the
// characters (each measured once), and only cells that may wrap are laid out.
void CHrbListGrid::AutoSizeAll()
{
    if (cols() <= 0)
        return;
    const QFontMetrics fm(font());
    QHash<QChar, int> advances;
    auto advance = [&](const QString &text) {
        int width = 0;
        for (const QChar ch : text) {
            auto it = advances.constFind(ch);
            if (it == advances.constEnd())
                it = advances.insert(ch, fm.horizontalAdvance(ch));
            width += *it;
        }
        return width;
    };
    const int twipsX = std::max(1, twipsPerPixelX());
    const int twipsY = std::max(1, twipsPerPixelY());
    for (int c = 0; c < cols(); ++c) {
        int width = 0;
        for (int r = 0; r < rows(); ++r) {
            const QString text = textMatrix(r, c);
            if (text.isEmpty())
                continue;
            if (text.contains(u'\n')) {
                for (const QString &line : text.split(u'\n'))
                    width = std::max(width, advance(line));
            } else {
                width = std::max(width, advance(text));
            }
        }
        setColWidth(c, (width + 10) * twipsX);
    }
    ExtendCol(cols() - 1);

    const int line = fm.height();
    const int base = verticalHeader()->defaultSectionSize();
    QList<int> widths;
    for (int c = 0; c < cols(); ++c)
        widths.append(std::max(1, colWidth(c) / twipsX - 6));
    for (int r = 0; r < rows(); ++r) {
        int height = line;
        for (int c = 0; c < cols(); ++c) {
            const QString text = textMatrix(r, c);
            if (text.isEmpty())
                continue;
            const bool multiLine = text.contains(u'\n');
            if (isWordWrap() && (multiLine || advance(text) > widths[c]))
                height = std::max(height,
                    fm.boundingRect(QRect(0, 0, widths[c], 1 << 20), Qt::TextWordWrap, text).height());
            else if (multiLine)
                height = std::max(height, line * int(text.count(u'\n') + 1));
        }
        const int px = std::max(height + 6, base);
        if (r < fixedRows() ? r == 0 : px * twipsY != rowHeight(r))
            setRowHeight(r, px * twipsY);
    }
}

void CHrbListGrid::InitializeGrid()
{
    setFontSize(12);
    setAllowSelection(false);
    setAutoSizeMouse(false);
    setExplorerBar(5);
    setGridSelectionMode(1);
    setGridWordWrap(true);
    setEditable(0);
    RemoveAll();
    // No column is sorted until the user clicks a header.
    horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
}
