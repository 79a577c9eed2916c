#pragma once

#include "gui/controls/TreeListView.h"
#include "platform/winmsg/Messages.h"

#include <QWidget>

class CTreeListScrollButton;

// The genre list at the left of the main window: the tree between two arrow
// buttons that scroll it one row per click. Genres are known by paths: a
// group's caption, "$/", the genre's caption ("資産$/土地").
//
// The tree's selection message HRB2_TREELIST_SELECT arrives here as a
// hrb::WindowMessageEvent; the view lets it pass (windowMessage), and the
// main frame may also catch it first with an event filter.
class CHrbGenreListView final : public QWidget
{
    Q_OBJECT
public:
    explicit CHrbGenreListView(QWidget *parent = nullptr);
    ~CHrbGenreListView() override;

    // Files item under its group (created on demand) and deletes item; an
    // item without "$/" goes to the end of the top level itself.
    bool InsertItem(CTreeListItem *item);
    CTreeListItem *RemoveItem(CTreeListItem *item);
    CTreeListItem *FindItem(const QString &caption);
    CTreeListItem *FindItem(const QString &caption, CTreeListItem *parent);

    // parent == nullptr: from the tree's root.
    bool SetSelectItem(const QString &path, CTreeListItem *parent = nullptr);
    bool SetSelectItem(int index);
    CTreeListItem *GetReferenceFromIndex(CTreeListItem *parent, int &index);
    QString GetSelectItem() const;
    static QString GetSelectItemPath(const CTreeListItem *item);
    static unsigned int SelectMessageID() { return CTreeListView::SelectMessageID(); }

    void SetListBackgroundColor(const QColor &color);
    void SetListTextColor(const QColor &color);
    void SetGap(int horizontal, int vertical);
    void SetIconGap(int gap);

    CTreeListView &treeList() { return *m_treeList; }
    CTreeListScrollButton &upButton() { return *m_btnUp; }
    CTreeListScrollButton &downButton() { return *m_btnDown; }

Q_SIGNALS:
    void windowMessage(unsigned int message, hrb::WParam wParam, hrb::LParam lParam);

protected:
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    CTreeListScrollButton *m_btnUp;
    CTreeListScrollButton *m_btnDown;
    CTreeListView *m_treeList;
    int m_cyButton;
};

// An arrow button above or below the tree: grey while the tree cannot
// scroll that way; a press or a double click scrolls one row.
class CTreeListScrollButton final : public QWidget
{
public:
    CTreeListScrollButton(bool up, CTreeListView *treeList, QWidget *parent);

    bool IsArrowEnabled() const { return m_bEnable; }
    void SetArrowEnabled(bool enable) { m_bEnable = enable; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void scroll();

    bool m_bUp;
    bool m_bEnable = true;
    CTreeListView *m_pTreeList;
};
