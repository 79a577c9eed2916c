#pragma once

#include "print/CatalogPage.h"
#include "print/ChronologyPage.h"

#include "gui/controls/ColorPropertySheet.h"

namespace hrb::print {

// "印刷条件設定": the catalog page and the chronology page. Reads the
// genre's catalog choices from <T>_PRINT_CTRL when it opens (resetting them
// to the defaults when asked) and writes them back on request. The page
// that is left last, OK included, decides the print kind.
class CHrbPrnSelectSheet final : public CColorPropertySheet
{
public:
    // page: 0 the catalog page, 1 the chronology page.
    CHrbPrnSelectSheet(QWidget *parent, int page);
    ~CHrbPrnSelectSheet() override;

    void setGenreName(const QString &name) { m_genreName = name; }
    void setTableName(const QString &moduleId) { m_moduleId = moduleId; }
    void setDataBaseInfo(const QString &dataFile, const QString &password);
    void setInitializeType(bool reset) { m_reset = reset; }
    // Without a genre the sheet shows the chronology page only.
    void setCatalogAvailable(bool available) { m_catalogAvailable = available; }
    void setActivePage(int lastPrintKind);
    void setDateInfo(int year, int month, const QString &start, const QString &end, int periodKind);
    void getDateInfo(int &year, int &month, QString &start, QString &end, int &periodKind) const;
    void setCompactPrint(bool compact) { m_chronology.setCompactPrint(compact); }
    bool getCompactPrint() const { return m_chronology.compactPrint(); }
    bool getPreview() const;
    QString getChronologyStart() const { return m_chronology.start(); }
    QString getChronologyEnd() const { return m_chronology.end(); }
    int getSelectPage() const { return m_printKind; }

    // Writes the catalog choices to <T>_PRINT_CTRL; false after a message.
    bool updateDB();

    bool OnInitDialog() override;
    bool OnCommand(hrb::WParam wParam, hrb::LParam lParam) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    // Shows the sheet modally: 1 (OK) or 2 (cancel); 0 when it could not
    // read the genre's print fields.
    int run();

    CHrbCatalogPage &catalogPage() { return m_catalog; }
    CHrbChronologyPage &chronologyPage() { return m_chronology; }

private:
    bool initGenrePage();

    CHrbCatalogPage m_catalog;
    CHrbChronologyPage m_chronology;
    QString m_genreName;
    QString m_moduleId;
    QString m_dataFile;
    QString m_password;
    bool m_reset = false;
    bool m_catalogAvailable = true;
    int m_printKind = 0;
    int m_pageToOpen = 0;
    bool m_initFailed = false;
};

} // namespace hrb::print
