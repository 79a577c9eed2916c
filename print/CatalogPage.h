#pragma once

#include "gui/controls/PropertyPage.h"

#include <QList>
#include <QStringList>

class QCheckBox;
class QLabel;
class QListWidget;
class QToolButton;

namespace hrb::print {

// "一覧印刷": the genre's print fields as a check list in print order; the
// first row ("No") keeps its place.
class CHrbCatalogPage final : public CPropertyPage
{
public:
    CHrbCatalogPage();

    void setGenreCaption(const QString &genreName);
    // Row order of <T>_PRINT_CTRL: caption, print flag and position from 1.
    void setItems(const QStringList &captions, const QList<int> &printFlags, const QList<int> &sortNumbers);
    // Per row, in row order.
    QList<int> printFlags() const { return m_printFlags; }
    QList<int> sortNumbers() const { return m_sortNumbers; }
    bool noColumnPrinted() const { return m_noColumnPrinted; }

    void setPreview(bool preview) { m_preview = preview; }
    bool preview() const { return m_preview; }

    bool OnInitDialog() override;
    bool OnApply() override;
    bool OnKillActive() override;

    void moveUp();
    void moveDown();
    QListWidget *list() const { return m_list; }

private:
    void moveItem(int from, int to);
    void collectItems();

    QLabel *m_genre;
    QListWidget *m_list;
    QToolButton *m_up;
    QToolButton *m_down;
    QCheckBox *m_previewBox;
    bool m_preview = true;
    QStringList m_captions;
    QList<int> m_printFlags;
    QList<int> m_sortNumbers;
    bool m_noColumnPrinted = false;
};

} // namespace hrb::print
