#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

class CColorPropertySheet;

// One page of a property sheet. A page comes to life (OnInitDialog) when it
// is first shown; only such pages take part in OK, Apply and Cancel.
class CPropertyPage : public QWidget
{
public:
    explicit CPropertyPage(const QString &caption, QWidget *parent = nullptr);
    ~CPropertyPage() override;

    QString GetCaption() const { return m_caption; }
    bool IsInitialized() const { return m_initialized; }
    CColorPropertySheet *GetParentSheet() const;

    // Marks the page changed; the sheet's Apply button is enabled while any
    // page is marked.
    void SetModified(bool modified = true);
    bool IsModified() const { return m_modified; }

    virtual bool OnInitDialog() { return true; }
    virtual bool OnSetActive() { return true; }
    // false keeps the user on the page.
    virtual bool OnKillActive() { return true; }
    // OK or Apply; false keeps the sheet open on this page.
    virtual bool OnApply();
    virtual void OnOK() { }
    virtual void OnCancel() { }

private:
    friend class CColorPropertySheet;

    QString m_caption;
    bool m_initialized = false;
    bool m_modified = false;
    QPointer<CColorPropertySheet> m_sheet;
};
