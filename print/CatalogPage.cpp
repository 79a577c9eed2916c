/*
 * Shows a genre's print fields as a check list in print order and writes the user's choice back
 * per field. setItems fills the list from captions, print flags and positions from 1; the arrow
 * buttons move the current row, never moving row 0 or moving another row into its place. OnApply
 * requires one ticked row and then collectItems stores each row's tick and list position back
 * under the field whose caption matches. OnKillActive applies and, on success, sends command 1025
 * to the parent sheet.
 */
#include "print/CatalogPage.h"

#include "print/PrintMessages.h"

#include "gui/controls/ColorPropertySheet.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QToolButton>

namespace hrb::print {

namespace {

void noticeFromPage(QWidget *page, const QString &text)
{
    // Every notice on this page uses the same fixed title.
    messageBox(page, text, MsgButtons::Ok, MsgIcon::Information, QStringLiteral("ドミバ"));
}

} // namespace

CHrbCatalogPage::CHrbCatalogPage()
    : CPropertyPage(QStringLiteral("一覧印刷"))
    , m_genre(new QLabel(this))
    , m_list(new QListWidget(this))
    , m_up(new QToolButton(this))
    , m_down(new QToolButton(this))
    , m_previewBox(new QCheckBox(QStringLiteral("印刷プレビュー(&V)"), this))
{
    auto *layout = new QGridLayout(this);
    // Alt+G leads to the field list, the first control after the label
    // that takes the focus.
    auto *genreLabel = new QLabel(QStringLiteral("ジャンル(&G)"), this);
    genreLabel->setBuddy(m_list);
    layout->addWidget(genreLabel, 0, 0);
    layout->addWidget(m_genre, 0, 1);
    layout->addWidget(m_list, 1, 0, 2, 2);
    layout->addWidget(m_up, 1, 2, Qt::AlignTop);
    layout->addWidget(m_down, 2, 2, Qt::AlignBottom);
    layout->addWidget(m_previewBox, 3, 0, 1, 3);
    m_up->setArrowType(Qt::UpArrow);
    m_down->setArrowType(Qt::DownArrow);
    m_up->setObjectName(QStringLiteral("up"));
    m_down->setObjectName(QStringLiteral("down"));
    connect(m_up, &QToolButton::clicked, this, [this] { moveUp(); });
    connect(m_down, &QToolButton::clicked, this, [this] { moveDown(); });
    // Only the box updates m_preview here; setPreview changes the flag without touching the box.
    connect(m_previewBox, &QCheckBox::toggled, this, [this](bool on) { m_preview = on; });
}

void CHrbCatalogPage::setGenreCaption(const QString &genreName)
{
    QString shown = genreName;
    // Each "$/" in the genre name is shown as "/"; shown is a copy, so genreName is unchanged.
    m_genre->setText(shown.replace(QStringLiteral("$/"), QStringLiteral("/")));
}

void CHrbCatalogPage::setItems(
    const QStringList &captions, const QList<int> &printFlags, const QList<int> &sortNumbers)
{
    m_captions = captions;
    m_printFlags = printFlags;
    m_sortNumbers = sortNumbers;
    m_list->clear();
    // Positions held by no row are skipped; a row whose number repeats or
    // lies outside 1..n is added after the others, so every field is shown.
    QList<bool> shown(captions.size(), false);
    // Each position takes the first field not yet shown that holds it: numbers {1, 3, 3} put field
    // 0 first, leave position 2 empty, put field 1 next, and field 2 is added by the loop below.
    for (int position = 1; position <= captions.size(); ++position) {
        for (int j = 0; j < captions.size(); ++j) {
            if (!shown[j] && sortNumbers.value(j) == position) {
                shown[j] = true;
                auto *item = new QListWidgetItem(captions[j], m_list);
                item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
                item->setCheckState(printFlags.value(j) ? Qt::Checked : Qt::Unchecked);
                break;
            }
        }
    }
    for (int j = 0; j < captions.size(); ++j) {
        if (!shown[j]) {
            auto *item = new QListWidgetItem(captions[j], m_list);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(printFlags.value(j) ? Qt::Checked : Qt::Unchecked);
        }
    }
}

bool CHrbCatalogPage::OnInitDialog()
{
    // The preview box is ticked each time the page is set up.
    m_preview = true;
    m_previewBox->setChecked(true);
    return true;
}

void CHrbCatalogPage::moveItem(int from, int to)
{
    // The item keeps its text and check state while moving, and the selection follows it.
    QListWidgetItem *item = m_list->takeItem(from);
    m_list->insertItem(to, item);
    m_list->setCurrentRow(to);
}

void CHrbCatalogPage::moveUp()
{
    const int row = m_list->currentRow();
    if (row < 0)
        return;
    // Row 0 is the "No" row, so neither it nor row 1, which would swap with it, can go up.
    if (row <= 1) {
        noticeFromPage(this, QStringLiteral("Noは入れ替えることはできません。"));
        return;
    }
    moveItem(row, row - 1);
}

void CHrbCatalogPage::moveDown()
{
    const int row = m_list->currentRow();
    if (row < 0)
        return;
    if (row == 0) {
        noticeFromPage(this, QStringLiteral("Noは入れ替えることはできません。"));
        return;
    }
    // The last row has nowhere to go and is left in place.
    if (row < m_list->count() - 1)
        moveItem(row, row + 1);
}

void CHrbCatalogPage::collectItems()
{
    m_noColumnPrinted = false;
    for (int i = 0; i < m_list->count(); ++i) {
        const QListWidgetItem *item = m_list->item(i);
        // Fields are found by caption text, so with equal captions only the first one is written;
        // a row whose text matches no caption is skipped.
        const int j = int(m_captions.indexOf(item->text()));
        if (j < 0)
            continue;
        const bool ticked = item->checkState() == Qt::Checked;
        m_printFlags[j] = ticked ? 1 : 0;
        // Positions are stored from 1 in the list's current order.
        m_sortNumbers[j] = i + 1;
        if (item->text() == QStringLiteral("No") && ticked)
            m_noColumnPrinted = true;
    }
}

bool CHrbCatalogPage::OnApply()
{
    bool any = false;
    for (int i = 0; i < m_list->count(); ++i)
        any = any || m_list->item(i)->checkState() == Qt::Checked;
    // With nothing ticked the stored flags and positions stay as they were, and the list gets the
    // focus.
    if (!any) {
        noticeFromPage(this, QStringLiteral("必ず一つは選択しなければなりません"));
        m_list->setFocus();
        SetModified(false);
        return false;
    }
    collectItems();
    return true;
}

bool CHrbCatalogPage::OnKillActive()
{
    // Failing to apply keeps the user on this page.
    if (!OnApply())
        return false;
    if (CColorPropertySheet *sheet = GetParentSheet())
        sheet->OnCommand(1025, 0);
    return true;
}

} // namespace hrb::print
