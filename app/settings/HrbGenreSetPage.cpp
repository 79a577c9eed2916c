/*
 * Shows the genre groups, taken from the host's module names, as a checkable list in the order
 * saved in the INI file's GenreSort section, each checked by its flag in the Genre section. Moving
 * a row or changing a check marks the page, and OnApply writes every flag and the new order, then
 * lets the host refresh.
 */
#include "app/settings/HrbGenreSetPage.h"

#include "platform/ini/IniFile.h"
#include "platform/msgbox/MessageBox.h"
#include "platform/ui/DialogUnits.h"

#include <QGridLayout>
#include <QListWidget>
#include <QSignalBlocker>
#include <QToolButton>

namespace {

const QString kGenre = QStringLiteral("Genre");
const QString kGenreSort = QStringLiteral("GenreSort");
const QString kSort = QStringLiteral("Sort");
const QString kGroupSeparator = QStringLiteral("$/");

QToolButton *arrowButton(QWidget *parent, Qt::ArrowType arrow, int id)
{
    auto *button = new QToolButton(parent);
    button->setArrowType(arrow);
    // Auto-repeat lets a held button move the row step after step.
    button->setAutoRepeat(true);
    hrb::setControlId(button, id);
    return button;
}

} // namespace

CHrbGenreSetPage::CHrbGenreSetPage(const hrb::app::SettingsHost &host, QWidget *parent)
    : CPropertyPage(QStringLiteral("ジャンル"), parent)
    , m_host(host)
    , m_lstGenre(new QListWidget(this))
    , m_btnUp(arrowButton(this, Qt::UpArrow, IDC_UP))
    , m_btnDown(arrowButton(this, Qt::DownArrow, IDC_DOWN))
{
    hrb::setControlId(m_lstGenre, IDC_GENRE_LIST);
    auto *layout = new QGridLayout(this);
    layout->addWidget(m_lstGenre, 0, 0, 4, 1);
    layout->setRowStretch(0, 1);
    layout->addWidget(m_btnUp, 1, 1);
    layout->addWidget(m_btnDown, 2, 1);
    layout->setRowStretch(3, 1);

    connect(m_lstGenre, &QListWidget::itemChanged, this, [this] { markModified(); });
    connect(m_btnUp, &QToolButton::clicked, this, [this] { moveSelected(-1); });
    connect(m_btnDown, &QToolButton::clicked, this, [this] { moveSelected(1); });
}

// A group is the part of a name before the first "$/", or the whole name without one, so "記録$/ゴルフ"
// gives "記録"; repeats keep the place first seen.
QStringList CHrbGenreSetPage::groupsOf(const QStringList &moduleNames)
{
    QStringList groups;
    for (const QString &name : moduleNames) {
        const qsizetype at = name.indexOf(kGroupSeparator);
        const QString group = at < 0 ? name : name.left(at);
        if (!groups.contains(group))
            groups.append(group);
    }
    return groups;
}

QStringList CHrbGenreSetPage::orderedGroups(const QStringList &groups, const QString &sort)
{
    QStringList left = groups;
    QStringList ordered;
    if (!sort.isEmpty()) {
        // Saved entries come first in their saved order, each taken once, and unknown or repeated
        // entries are skipped; groups [A, B, C] with "C,X,A" give [C, A, B].
        for (const QString &entry : sort.split(u',')) {
            if (left.removeOne(entry))
                ordered.append(entry);
        }
    }
    return ordered + left;
}

bool CHrbGenreSetPage::OnInitDialog()
{
    loadGenreList();
    return true;
}

void CHrbGenreSetPage::loadGenreList()
{
    // Signals are blocked so filling and checking the items does not mark the page.
    const QSignalBlocker blocker(m_lstGenre);
    m_lstGenre->clear();
    const QString ini = m_host.iniFile();
    QString sort;
    hrb::ini::readText(ini, kGenreSort, kSort, sort);
    const QStringList groups
        = orderedGroups(groupsOf(m_host.moduleNames ? m_host.moduleNames() : QStringList()), sort);
    for (const QString &group : groups) {
        int shown = 1;
        // A group missing from the Genre section is shown.
        if (hrb::ini::readNumber(ini, kGenre, group, shown) < 1)
            shown = 1;
        auto *item = new QListWidgetItem(group, m_lstGenre);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(shown ? Qt::Checked : Qt::Unchecked);
    }
}

void CHrbGenreSetPage::markModified()
{
    m_bModified = true;
    SetModified(true);
}

void CHrbGenreSetPage::moveSelected(int step)
{
    const int row = m_lstGenre->currentRow();
    const int to = row + step;
    // A move past either end, or with no current row, does nothing: row 0 with step -1 gives -1.
    if (row < 0 || to < 0 || to >= m_lstGenre->count())
        return;
    {
        // Signals are blocked during the move; the page is then marked once below.
        const QSignalBlocker blocker(m_lstGenre);
        QListWidgetItem *item = m_lstGenre->takeItem(row);
        m_lstGenre->insertItem(to, item);
        m_lstGenre->setCurrentRow(to);
    }
    markModified();
}

bool CHrbGenreSetPage::OnApply()
{
    m_bModified = false;
    QStringList rows;
    bool anyShown = false;
    for (int i = 0; i < m_lstGenre->count(); ++i) {
        rows.append(m_lstGenre->item(i)->text());
        anyShown = anyShown || m_lstGenre->item(i)->checkState() == Qt::Checked;
    }
    // At least one group must stay shown; otherwise nothing is written.
    if (!anyShown) {
        hrb::messageBox(this, QStringLiteral("ジャンルグループが選択されていません。"), hrb::MsgButtons::Ok,
            hrb::MsgIcon::Error);
        SetModified(false);
        return false;
    }
    const QString ini = m_host.iniFile();
    bool written = true;
    for (int i = 0; i < m_lstGenre->count(); ++i) {
        const bool shown = m_lstGenre->item(i)->checkState() == Qt::Checked;
        // The write comes before && so every group is written even after a failure, and any one
        // failure makes the whole apply fail.
        written
            = hrb::ini::writeText(ini, kGenre, rows.at(i), QString::number(shown ? 1 : 0)) == 0 && written;
    }
    written = hrb::ini::writeText(ini, kGenreSort, kSort, rows.join(u',')) == 0 && written;
    if (!written) {
        hrb::messageBox(
            this, QStringLiteral("設定の保存に失敗しました。"), hrb::MsgButtons::Ok, hrb::MsgIcon::Error);
        SetModified(false);
        return false;
    }
    // The host refreshes only after every value was written.
    if (m_host.refreshGenreSettings)
        m_host.refreshGenreSettings();
    return CPropertyPage::OnApply();
}
