#include "genre/framework/layout/LayoutItem.h"

#include "platform/ui/DialogUnits.h"

#include <QAbstractButton>
#include <QWidget>

#include <algorithm>

using namespace hrb::layout;

namespace {

// A button that shows only a picture is a bitmap button: it keeps the size of
// its picture instead of filling its cell.
bool IsBitmapButton(const QWidget *control)
{
    const auto *button = qobject_cast<const QAbstractButton *>(control);
    return button && button->text().isEmpty() && !button->icon().isNull();
}

// The share of rest for each stretchable part (sizes: their own sizes, at
// least one). A part larger than its share keeps its size and leaves the
// rest to the others, until the share settles.
int SettledShare(int rest, const std::vector<int> &sizes)
{
    int count = int(sizes.size());
    int share = rest / count;
    std::vector<bool> takenOut(sizes.size(), false);
    for (;;) {
        for (std::size_t i = 0; i < sizes.size(); ++i) {
            if (takenOut[i] || sizes[i] <= share)
                continue;
            takenOut[i] = true;
            rest -= sizes[i];
            --count;
        }
        if (count < 1)
            return 0;
        const int next = rest / count;
        if (next == share)
            return share;
        share = next;
    }
}

} // namespace

CHrbLayoutItem::CHrbLayoutItem(const st_Layout_Infomation *entry, CHrbLayoutItem *parent)
    : m_parent(parent)
{
    if (entry)
        m_entry = *entry;
}

CHrbLayoutItem::CHrbLayoutItem(const CHrbLayoutItem &other)
    : HrbLayoutItemValues(other)
    , m_parent(other.m_parent)
{
    CopyChildrenFrom(other);
}

// The target keeps its own place in its tree (its parent).
CHrbLayoutItem &CHrbLayoutItem::operator=(const CHrbLayoutItem &other)
{
    if (this == &other)
        return *this;
    HrbLayoutItemValues::operator=(other);
    CopyChildrenFrom(other);
    return *this;
}

CHrbLayoutItem::~CHrbLayoutItem() = default;

void CHrbLayoutItem::CopyChildrenFrom(const CHrbLayoutItem &other)
{
    std::vector<std::unique_ptr<CHrbLayoutItem>> items;
    items.reserve(other.m_items.size());
    for (const auto &child : other.m_items) {
        auto copy = std::make_unique<CHrbLayoutItem>(*child);
        copy->m_parent = this;
        items.push_back(std::move(copy));
    }
    m_items = std::move(items);
}

CHrbLayoutItem *CHrbLayoutItem::AddItem(const st_Layout_Infomation *entry)
{
    m_items.push_back(std::make_unique<CHrbLayoutItem>(entry, this));
    return m_items.back().get();
}

void CHrbLayoutItem::RemoveAllItems()
{
    m_items.clear();
    m_lines.clear();
    m_stretchLineCount = 0;
}

CHrbLayoutItem *CHrbLayoutItem::GetItem(int index) const
{
    if (index < 0 || index >= GetItemCount())
        return nullptr;
    return m_items[std::size_t(index)].get();
}

void CHrbLayoutItem::SetMargin(const QSize &margin, bool recursive)
{
    m_margin = margin;
    if (recursive) {
        for (const auto &child : m_items)
            child->SetMargin(margin, true);
    }
}

void CHrbLayoutItem::SetRowHeight(int rowHeight, bool recursive)
{
    m_rowHeight = rowHeight;
    if (recursive) {
        for (const auto &child : m_items)
            child->SetRowHeight(rowHeight, true);
    }
}

bool CHrbLayoutItem::IsFixedWidth() const
{
    if (IsLeaf())
        return m_entry.dwFlags & LI_FIXEDWIDTH;
    return std::all_of(
        m_items.begin(), m_items.end(), [](const auto &child) { return child->IsFixedWidth(); });
}

bool CHrbLayoutItem::IsFixedHeight() const
{
    if (IsLeaf())
        return m_entry.dwFlags & LI_FIXEDHEIGHT;
    return std::all_of(
        m_items.begin(), m_items.end(), [](const auto &child) { return child->IsFixedHeight(); });
}

QSize CHrbLayoutItem::CalcSize()
{
    if (IsLeaf()) {
        m_size = QSize(kSystemEdgeWidth + m_entry.nWidth + m_margin.width(),
            m_entry.nRows * m_rowHeight + kSystemEdgeHeight + m_margin.height());
        return m_size;
    }
    m_size = MeasureGroup();
    if (Kind() == LI_FRAME)
        m_size += QSize(2 * kGap, 2 * m_rowHeight);
    return m_size;
}

// Children go side by side; a row always forms a line of its own.
QSize CHrbLayoutItem::MeasureGroup()
{
    m_lines.clear();
    m_stretchLineCount = 0;
    QSize size(0, 0);
    Line line;
    int lineWidth = 0;
    bool allFixedHeight = true;
    const auto closeLine = [&](int next) {
        if (line.count > 0) {
            line.fixedHeight = allFixedHeight ? line.height : 0;
            line.stretchesHeight = !allFixedHeight;
            if (!allFixedHeight)
                ++m_stretchLineCount;
            m_lines.push_back(line);
            size.setWidth(std::max(size.width(), lineWidth));
            size.rheight() += line.height;
        }
        line = Line();
        line.first = next;
        lineWidth = 0;
        allFixedHeight = true;
    };
    for (int i = 0; i < GetItemCount(); ++i) {
        CHrbLayoutItem &item = *m_items[std::size_t(i)];
        const QSize itemSize = item.CalcSize();
        if (item.IsRow())
            closeLine(i);
        ++line.count;
        line.height = std::max(line.height, itemSize.height());
        lineWidth += itemSize.width();
        if (item.IsFixedWidth())
            line.fixedWidth += itemSize.width();
        else
            ++line.stretchCount;
        if (!item.IsFixedHeight())
            allFixedHeight = false;
        if (item.IsRow())
            closeLine(i + 1);
    }
    closeLine(GetItemCount());
    return size;
}

void CHrbLayoutItem::MoveItems(QWidget *parent, const QRect &area)
{
    if (!parent || area.width() < m_size.width() || area.height() < m_size.height())
        return;
    switch (Kind()) {
    case LI_CONTROL:
        PlaceControl(parent, area);
        return;
    case LI_SPACER:
        return;
    case LI_FRAME: {
        const QRect box(area.topLeft(), QSize(area.width() - kGap, area.height() - m_rowHeight));
        if (QWidget *groupBox = hrb::controlById(parent, m_entry.nCtrlID)) {
            groupBox->setGeometry(box);
            // Beneath the controls it frames, so clicks reach them as they
            // reach controls inside a Windows group box.
            groupBox->lower();
        }
        PlaceChildren(parent, box.adjusted(kGap, m_rowHeight, 0, 0));
        return;
    }
    case LI_CHILDDLG:
        if (QWidget *dialog = hrb::controlById(parent, m_entry.nCtrlID))
            PlaceChildren(dialog, area);
        return;
    default:
        PlaceChildren(parent, area);
        return;
    }
}

void CHrbLayoutItem::PlaceControl(QWidget *parent, const QRect &area) const
{
    QWidget *control = hrb::controlById(parent, m_entry.nCtrlID);
    if (!control)
        return;
    control->setGeometry(QRect(area.topLeft(), area.size() - m_margin));
    if (IsBitmapButton(control))
        control->resize(control->sizeHint());
}

void CHrbLayoutItem::PlaceChildren(QWidget *parent, const QRect &area)
{
    const int heightShare = HeightShare(area.height());
    int y = area.top();
    for (const Line &line : m_lines) {
        const int widthShare = WidthShare(line, area.width());
        int x = area.left();
        int lineHeight = 0;
        for (int i = line.first; i < line.first + line.count; ++i) {
            CHrbLayoutItem &item = *m_items[std::size_t(i)];
            const QSize own = item.GetSize();
            const int width = (item.IsFixedWidth() || own.width() >= widthShare) ? own.width() : widthShare;
            const int height
                = (item.IsFixedHeight() || own.height() >= heightShare) ? own.height() : heightShare;
            item.MoveItems(parent, QRect(x, y, width, height));
            x += width;
            lineHeight = std::max(lineHeight, height);
        }
        y += lineHeight;
    }
}

// The lines with a stretchable height share the height the fixed lines
// leave. A line taller than its share keeps its height and leaves the rest
// to the others, as items do with the width, so that no line is pushed
// below the area.
int CHrbLayoutItem::HeightShare(int areaHeight) const
{
    int rest = areaHeight;
    for (const Line &line : m_lines)
        rest -= line.fixedHeight;
    if (rest == 0 || m_stretchLineCount == 0)
        return 0;
    std::vector<int> heights;
    for (const Line &line : m_lines) {
        if (line.stretchesHeight)
            heights.push_back(line.height);
    }
    return SettledShare(rest, heights);
}

// The stretchable items share the width the fixed ones leave. An item wider
// than its share keeps its width and leaves the rest to the others, until
// the share settles.
int CHrbLayoutItem::WidthShare(const Line &line, int areaWidth) const
{
    const int rest = areaWidth - line.fixedWidth;
    const int count = line.stretchCount;
    if (rest < 1 || count < 1)
        return 0;
    if (m_items[std::size_t(line.first)]->IsRow())
        return rest / count;
    std::vector<int> widths;
    for (int i = 0; i < line.count; ++i) {
        const CHrbLayoutItem &item = *m_items[std::size_t(line.first + i)];
        if (!item.IsFixedWidth())
            widths.push_back(item.GetSize().width());
    }
    return SettledShare(rest, widths);
}
