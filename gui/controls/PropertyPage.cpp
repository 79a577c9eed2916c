/*
 * Base of a sheet page, keeping its caption, two flags and a guarded pointer to its sheet that
 * turns null once the sheet is gone.
 */
#include "gui/controls/PropertyPage.h"

#include "gui/controls/ColorPropertySheet.h"

CPropertyPage::CPropertyPage(const QString &caption, QWidget *parent)
    : QWidget(parent)
    , m_caption(caption)
{ }

CPropertyPage::~CPropertyPage() = default;

CColorPropertySheet *CPropertyPage::GetParentSheet() const
{
    return m_sheet.data();
}

void CPropertyPage::SetModified(bool modified)
{
    m_modified = modified;
    if (m_sheet)
        m_sheet->updateApplyButton();
}

bool CPropertyPage::OnApply()
{
    // By default Apply does OK's work and lets it proceed.
    OnOK();
    return true;
}
