/*
 * Stands in for a genre module host in tests. Fields set beforehand shape its answers, and each
 * command it receives is appended to calls so a test can check their order. attachWindows stores
 * the genre list, information bar and tab view, and start then fills the genre list with one item
 * per entry in names, so attachWindows must come first. ChangeActiveModule is the only method that
 * builds widgets: it replaces the tab view's items with a card and a list and updates the
 * information bar and window title. The record position is moved by CommandSelect, reset to 0 on a
 * module change and set to -1 by both new-card commands.
 */
#pragma once

#include "app/frame/ModuleAgentPort.h"
#include "gui/controls/GenreListView.h"
#include "gui/controls/InfomationBar.h"
#include "gui/controls/TabView.h"
#include "gui/controls/TreeListItem.h"
#include "platform/winmsg/Messages.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPointer>
#include <QStringList>

// A host with named genres and record counts, recording what it was asked.
class FakeAgent final : public ModuleAgentPort
{
public:
    QStringList names; // "group$/genre" per module
    QList<int> counts; // records per module
    // Index into names of the active module; -1 means none is active.
    int active = -1;
    int nowIndex = 0;
    bool changed = false;
    bool skipEmptyNew = false;
    // Returned as is by ChangeCheck, so a test picks that outcome.
    int changeCheckResult = 1;
    // Returned as is by CommandWrite.
    int writeResult = 0;
    // Log of received calls in order; module changes and selects carry their argument, as in
    // ChangeActiveModule(1).
    QStringList calls;
    CHrbGenreListView *genreList = nullptr;
    CHrbInfomationBar *infoBar = nullptr;
    CHrbTabView *tabView = nullptr;
    // QPointer reads null once its widget is destroyed, so deleting it after the tab view has
    // already destroyed the widget does nothing.
    QPointer<QWidget> card;
    QPointer<QWidget> list;

    ~FakeAgent() override
    {
        delete card;
        delete list;
    }

    void attachWindows(CHrbGenreListView *genres, CHrbInfomationBar *info, CHrbTabView *tabs, CHrbEditBar *,
        QWidget *, QStatusBar *) override
    {
        genreList = genres;
        infoBar = info;
        tabView = tabs;
    }
    void start(const QString &, const QString &, const QString &, const QString &) override
    {
        calls << "start";
        for (const QString &name : names)
            genreList->InsertItem(new CTreeListItem(name));
    }
    void refreshGenreSettings(const QString &, const QString &, const QString &) override
    {
        calls << "refresh";
    }
    QList<ModuleInfo> Modules() const override
    {
        QList<ModuleInfo> modules;
        for (const QString &name : names) {
            ModuleInfo info;
            info.name = name;
            // Ids are numbered by position, since modules.size() is read before the append: names
            // {"a$/b", "c$/d"} give ID0 and ID1.
            info.id = QStringLiteral("ID%1").arg(modules.size());
            modules.append(info);
        }
        return modules;
    }
    bool IsSelected(const QString &) const override { return true; }
    int ChangeActiveModule(int index) override
    {
        calls << QStringLiteral("ChangeActiveModule(%1)").arg(index);
        // Out-of-range indexes are refused before any state changes; -1 is accepted and leaves no
        // module active with the tabs emptied.
        if (index < -1 || index >= names.size())
            return 0x8001;
        // Re-selecting the active module keeps the current widgets and record position.
        if (index == active)
            return 0;
        if (tabView)
            tabView->RemoveAll();
        delete card;
        delete list;
        active = index;
        nowIndex = 0;
        if (index >= 0 && tabView) {
            // A card and a list as a genre module would make them.
            card = new QWidget(tabView);
            auto *form = new QFormLayout(card);
            form->addRow(QStringLiteral("名称"), new QLineEdit(QStringLiteral("テスト"), card));
            form->addRow(QStringLiteral("金額"), new QLineEdit(QStringLiteral("12,000"), card));
            list = new QWidget(tabView);
            tabView->CreateItem(QStringLiteral("カード表示"), card);
            tabView->CreateItem(QStringLiteral("一覧表示"), list);
            tabView->SetActiveItem(0);
            // The field after the first "$/": "記録$/日記" gives "日記", which becomes the information
            // bar text and the title suffix.
            const QString genre = names[index].section(QStringLiteral("$/"), 1);
            infoBar->SetText(genre);
            hrb::MainWindow::window()->setWindowTitle(QStringLiteral("ドミバ - %1").arg(genre));
        }
        return 0;
    }
    int ActiveIndex() const override { return active; }
    int FindModuleIndex(const QString &caption) const override { return int(names.indexOf(caption)); }
    int ChangeCheck() override
    {
        calls << "ChangeCheck";
        return changeCheckResult;
    }
    void ChangeData() override { calls << "ChangeData"; }
    void ClearChange() override { calls << "ClearChange"; }
    int CommandNew() override
    {
        nowIndex = -1;
        return record("CommandNew");
    }
    int CommandWrite() override
    {
        calls << "CommandWrite";
        return writeResult;
    }
    int CommandErase() override { return record("CommandErase"); }
    int CommandCopy() override { return record("CommandCopy"); }
    int CommandPaste() override { return record("CommandPaste"); }
    int CommandSelect(int index) override
    {
        calls << QStringLiteral("CommandSelect(%1)").arg(index);
        nowIndex = index;
        return 0;
    }
    // counts.value returns 0 for an index that counts has no entry for, and no module active also
    // gives 0.
    int ActiveDataCount() override { return active >= 0 ? counts.value(active) : 0; }
    int ActiveNowIndex() override { return nowIndex; }
    void ActiveDatabaseClose() override { calls << "DatabaseClose"; }
    void ActiveReloadList() override { calls << "ReloadList"; }
    int CommandNewWithoutPrompt() override
    {
        nowIndex = -1;
        return record("CommandNewWithoutPrompt");
    }
    bool cardChanged() const override { return false; }
    void createTables() override { calls << "createTables"; }
    bool dataChanged() const override { return changed; }
    void setDataChanged(bool value) override { changed = value; }
    void setSavedHandler(std::function<void()>) override { }
    void setSkipEmptyNew(bool skip) override { skipEmptyNew = skip; }
    void *hostObject() override { return this; }

private:
    // Logs the command name and reports success with 0.
    int record(const char *name)
    {
        calls << QString::fromLatin1(name);
        return 0;
    }
};
