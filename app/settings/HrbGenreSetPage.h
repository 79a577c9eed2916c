#pragma once

#include "app/settings/SettingsHost.h"
#include "gui/controls/PropertyPage.h"

class QListWidget;
class QToolButton;

// "ジャンル": which genre groups the genre list shows (section Genre, one key
// per group) and in which order (section GenreSort, key Sort).
class CHrbGenreSetPage final : public CPropertyPage
{
public:
    enum { IDC_GENRE_LIST = 1007, IDC_UP = 1010, IDC_DOWN = 1013 };

    explicit CHrbGenreSetPage(const hrb::app::SettingsHost &host, QWidget *parent = nullptr);

    bool OnInitDialog() override;
    bool OnApply() override;

    // The groups of the module names, each once, in order of appearance.
    static QStringList groupsOf(const QStringList &moduleNames);
    // The groups ordered by a Sort text: named groups first, in its order
    // (names of no group skipped), then the rest in their order.
    static QStringList orderedGroups(const QStringList &groups, const QString &sort);

private:
    void loadGenreList();
    void moveSelected(int step);
    void markModified();

    const hrb::app::SettingsHost &m_host;
    bool m_bModified = false;
    QListWidget *m_lstGenre;
    QToolButton *m_btnUp;
    QToolButton *m_btnDown;
};
