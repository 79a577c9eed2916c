#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

class CColorTabCtrl;

// The tabbed area that shows the active genre's card page and list page.
// Exactly one page is visible and enabled; every page covers the display
// area below the tab row.
//
// Pages handed over as existing widgets (children of this view, made by a
// genre module) stay their maker's: the view never deletes them. At their
// removal they are hidden, taken out of the view and passed to the destroy
// callback when one was given. Pages made by a factory are the view's own.
class CHrbTabView final : public QWidget
{
    Q_OBJECT
public:
    using DestroyCallback = std::function<int(QWidget *)>;
    using PageFactory = std::function<QWidget *(QWidget *parent)>;

    explicit CHrbTabView(QWidget *parent = nullptr);
    ~CHrbTabView() override;

    int CreateItem(const QString &title, QWidget *window, DestroyCallback pfnDestroy = nullptr);
    int CreateItem(const QString &title, const PageFactory &factory);
    int RemoveItem(int index);
    int RemoveAll();
    int SetActiveItem(int index);
    int GetActiveItem() const;
    int SetItemText(const QString &text, int index);
    QString GetItemText(int index) const;
    // The page of the last tab reading "カード表示", or nullptr.
    QWidget *GetCardForm() const;

    CColorTabCtrl &GetTabCtrl() const { return *m_tabCtrl; }
    int GetItemCount() const;
    QWidget *GetItem(int index) const;
    QRect DisplayArea() const;

Q_SIGNALS:
    // The user picked another tab; sent before the view shows its page. A
    // receiver that sets *handled keeps the view from switching pages (it then
    // selects the tab it wants itself).
    void selChange(bool *handled);

protected:
    virtual void OnSelchange();
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    struct Page
    {
        QPointer<QWidget> window;
        bool foreign = false;
        DestroyCallback destroy;
    };

    void addPage(const QString &title, Page page);
    void layoutPages();
    void placeTabRow();
    void selectTab(int index);

    CColorTabCtrl *m_tabCtrl;
    int m_nActiveItem = -1;
    QList<Page> m_pages;
};
