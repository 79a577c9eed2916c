/*
 * Runs a modal sheet of pages: AddPage stacks each page, and OnInitDialog, or the first show,
 * fills the tab row once and activates the chosen page. Tab clicks go through SetActivePage, where
 * the active page may refuse to be left, and a page's own OnInitDialog runs only on its first
 * activation. OK and Apply run applyAll, which asks the active page to let go, then applies each
 * initialised page and stops at the first refusal. Cancel, Escape and the close box call OnCancel
 * on initialised pages, and Apply stays enabled only while some page is marked modified.
 */
#include "gui/controls/ColorPropertySheet.h"

#include "gui/controls/PropertyPage.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QVBoxLayout>

CColorPropertySheet::CColorPropertySheet(
    const QString &caption, QWidget *pParentWnd, unsigned int iSelectPage)
    : QDialog(pParentWnd)
    , m_stack(new QStackedWidget(this))
    , m_ok(new QPushButton(QStringLiteral("OK"), this))
    , m_cancel(new QPushButton(QStringLiteral("キャンセル"), this))
    , m_apply(new QPushButton(QStringLiteral("適用(&A)"), this))
    , m_selectPage(static_cast<int>(iSelectPage))
{
    setWindowTitle(caption);
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->addWidget(&m_tabCtrl);
    layout->addWidget(m_stack, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_apply);
    layout->addSpacing(8);
    layout->addLayout(buttons);
    m_ok->setDefault(true);
    // Disabled until updateApplyButton finds a modified page.
    m_apply->setEnabled(false);

    connect(m_ok, &QPushButton::clicked, this, [this] { PressOk(); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { PressCancel(); });
    connect(m_apply, &QPushButton::clicked, this, [this] { PressApply(); });
    connect(&m_tabCtrl, &QTabBar::currentChanged, this, [this](int index) {
        // Adding the first tab to an empty tab row emits currentChanged, and m_inInit ignores it
        // so that the chosen page is activated instead of tab 0.
        if (index == m_activeIndex || m_inInit)
            return;
        // The page refused: the old tab is restored without firing this handler again.
        if (!SetActivePage(index)) {
            const QSignalBlocker blocker(&m_tabCtrl);
            m_tabCtrl.setCurrentIndex(m_activeIndex);
        }
    });
}

CColorPropertySheet::~CColorPropertySheet()
{
    // Pages are the derived sheet's members: take them out before Qt would
    // delete them as children.
    for (const QPointer<CPropertyPage> &page : std::as_const(m_pages)) {
        // Only pages still inside the stack are detached; pages already destroyed are null through
        // QPointer.
        if (page && page->parentWidget() == m_stack)
            page->setParent(nullptr);
    }
}

void CColorPropertySheet::AddPage(CPropertyPage *page)
{
    if (!page)
        return;
    // The page keeps the sheet so that it can reach its flags and commands.
    page->m_sheet = this;
    m_pages.append(page);
    m_stack->addWidget(page);
    // Before the tab row is attached, OnInitDialog adds every tab in one pass; after it, each new
    // page gets its tab at once.
    if (m_tabAttached) {
        const QSignalBlocker blocker(&m_tabCtrl);
        m_tabCtrl.addTab(page->GetCaption());
    }
}

CPropertyPage *CColorPropertySheet::GetPage(int index) const
{
    return index >= 0 && index < m_pages.size() ? m_pages.at(index) : nullptr;
}

bool CColorPropertySheet::OnInitDialog()
{
    // The tab row is taken over once, however often a sheet initialises.
    if (!m_tabAttached) {
        m_tabAttached = true;
        m_inInit = true;
        for (const QPointer<CPropertyPage> &page : std::as_const(m_pages))
            m_tabCtrl.addTab(page ? page->GetCaption() : QString());
        m_inInit = false;
    }
    // The chosen page is clamped to the pages present, e.g. 5 with 3 pages activates page 2.
    if (m_activeIndex < 0 && !m_pages.isEmpty())
        activate(qBound(0, m_selectPage, GetPageCount() - 1));
    return true;
}

void CColorPropertySheet::showEvent(QShowEvent *event)
{
    // A derived sheet that never called OnInitDialog still gets its tabs on first show.
    if (!m_tabAttached)
        OnInitDialog();
    QDialog::showEvent(event);
}

void CColorPropertySheet::activate(int index)
{
    CPropertyPage *page = GetPage(index);
    if (!page)
        return;
    // activate does not ask the current page to let go; SetActivePage and applyAll do that before
    // calling it.
    m_activeIndex = index;
    {
        const QSignalBlocker blocker(&m_tabCtrl);
        m_tabCtrl.setCurrentIndex(index);
    }
    m_stack->setCurrentWidget(page);
    // The page's OnInitDialog runs once, before its first OnSetActive; OnSetActive runs on every
    // activation.
    if (!page->m_initialized) {
        page->m_initialized = true;
        page->OnInitDialog();
    }
    page->OnSetActive();
}

bool CColorPropertySheet::SetActivePage(int index)
{
    if (!GetPage(index))
        return false;
    // Re-selecting the active page skips OnKillActive but still runs OnSetActive again.
    if (CPropertyPage *current = GetActivePage();
        current && index != m_activeIndex && !current->OnKillActive())
        return false;
    activate(index);
    return true;
}

bool CColorPropertySheet::applyAll()
{
    if (CPropertyPage *current = GetActivePage(); current && !current->OnKillActive())
        return false;
    for (int i = 0; i < GetPageCount(); ++i) {
        CPropertyPage *page = m_pages.at(i);
        // Pages never activated were never initialised, so they are not applied.
        if (!page || !page->m_initialized)
            continue;
        if (!page->OnApply()) {
            // The refusing page is brought forward so that its problem is seen.
            if (i != m_activeIndex)
                activate(i);
            return false;
        }
    }
    // Modified flags are cleared only once every initialised page has applied.
    for (const QPointer<CPropertyPage> &page : std::as_const(m_pages)) {
        if (page)
            page->m_modified = false;
    }
    updateApplyButton();
    return true;
}

bool CColorPropertySheet::PressOk()
{
    if (!applyAll())
        return false;
    EndDialog(IDOK);
    return true;
}

bool CColorPropertySheet::PressApply()
{
    return applyAll();
}

void CColorPropertySheet::PressCancel()
{
    for (const QPointer<CPropertyPage> &page : std::as_const(m_pages)) {
        if (page && page->m_initialized)
            page->OnCancel();
    }
    EndDialog(IDCANCEL);
}

void CColorPropertySheet::reject()
{
    // Escape and the close box cancel like the button.
    for (const QPointer<CPropertyPage> &page : std::as_const(m_pages)) {
        if (page && page->m_initialized)
            page->OnCancel();
    }
    done(IDCANCEL);
}

void CColorPropertySheet::EndDialog(int result)
{
    done(result);
}

int CColorPropertySheet::DoModal()
{
    return exec();
}

// The base sheet consumes no commands.
bool CColorPropertySheet::OnCommand(hrb::WParam, hrb::LParam)
{
    return false;
}

QPushButton *CColorPropertySheet::GetButton(ButtonId id) const
{
    switch (id) {
    case IDOK:
        return m_ok;
    case IDCANCEL:
        return m_cancel;
    case ID_APPLY_NOW:
        return m_apply;
    }
    return nullptr;
}

void CColorPropertySheet::updateApplyButton()
{
    bool any = false;
    for (const QPointer<CPropertyPage> &page : std::as_const(m_pages))
        any = any || (page && page->m_modified);
    m_apply->setEnabled(any);
}
