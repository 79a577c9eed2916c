#pragma once

#include "db/HrbDaoRecordSet.h"
#include "gui/controls/TabView.h"
#include "host/CalendarDataInfo.h"
#include "host/GenreModuleAgent.h"
#include "host/tests/AgentHarness.h"
#include "host/tests/AgentWindowTest.h"
#include "lookup/comdlg/HrbCompListDlg.h"
#include "platform/core/ProgramFolder.h"
#include "platform/grid/CHrbGrid.h"
#include "platform/grid/CardGridBase.h"
#include "platform/testing/CaseName.h"
#include "platform/testing/FixedClock.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "platform/testing/PrintText.h"
#include "platform/testing/Screenshot.h"
#include "platform/testing/TempProgramFolder.h"
#include "platform/testing/TestFolders.h"
#include "platform/ui/DialogUnits.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <ostream>
#include <string>
#include <utility>

namespace genretest {

// A control of the card and the text it holds.
struct FieldText
{
    int id;
    QString text;
};

// A column of a list grid and its texts, top data row first.
struct ColumnTexts
{
    int col;
    QStringList texts;
};

inline const QString kHealth = QStringLiteral("健康$/健康状態");
inline const QString kDiary = QStringLiteral("記録$/日記・予定");

// A main window laid out as the program's, with the built program (and so
// the real genre plug-ins) in a temporary program folder.
class GenreTest : public hrb::test::AgentWindowTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        ASSERT_TRUE(folder.linkBuiltProgram(hrb::test::buildPath(QStringLiteral("bin"))));
        layOutWindow();
        window.resize(900, 560);
        hrb::test::installMainWindow(&window, agent, commands);
        startAgent();
    }

    // A program start: the host finds the plug-ins, which make their tables.
    void startAgent()
    {
        makeAgent();
        ASSERT_EQ(hrb::test::startAgent(*agent, folder, password), 0);
    }

    // Closes everything and starts again on the same program folder.
    void restart()
    {
        ASSERT_EQ(agent->ChangeActiveModule(-1), 0);
        agent->ReleaseAll();
        startAgent();
    }

    int activate(const QString &name)
    {
        const int index = agent->IndexOfName(name);
        EXPECT_GE(index, 0) << name.toStdString();
        return index < 0 ? -1 : agent->ChangeActiveModule(index);
    }

    template<typename T> T *field(int id) const
    {
        return card() ? qobject_cast<T *>(hrb::controlById(card(), id)) : nullptr;
    }
    QLineEdit *edit(int id) const { return field<QLineEdit>(id); }
    QPlainTextEdit *memo(int id) const { return field<QPlainTextEdit>(id); }
    QComboBox *combo(int id) const { return field<QComboBox>(id); }

    // Puts text into an edit, a memo or an editable combo of the card.
    void setText(int id, const QString &text) const
    {
        if (QLineEdit *e = edit(id))
            e->setText(text);
        else if (QPlainTextEdit *m = memo(id))
            m->setPlainText(text);
        else if (QComboBox *c = combo(id))
            c->setEditText(text);
        else
            ADD_FAILURE() << "no text control " << id;
    }

    // The text an edit, a memo or a combo of the card shows.
    QString shownText(int id) const
    {
        if (QLineEdit *e = edit(id))
            return e->text();
        if (QPlainTextEdit *m = memo(id))
            return m->toPlainText();
        if (QComboBox *c = combo(id))
            return c->currentText();
        ADD_FAILURE() << "no text control " << id;
        return {};
    }

    void fill(std::initializer_list<FieldText> fields) const
    {
        for (const FieldText &f : fields)
            setText(f.id, f.text);
    }

    void expectShown(std::initializer_list<FieldText> fields) const
    {
        for (const FieldText &f : fields)
            EXPECT_EQ(shownText(f.id), f.text) << f.id;
    }

    // A new card with the fields filled, written.
    void writeNewCard(std::initializer_list<FieldText> fields)
    {
        newCard();
        fill(fields);
        ASSERT_EQ(agent->CommandWrite(), 0) << boxes.texts().join(u'/').toStdString();
    }

    // Copies the card, and pastes it into a new one.
    void copyIntoNewCard()
    {
        ASSERT_EQ(agent->CommandCopy(), 0);
        ASSERT_EQ(agent->CommandNew(), 0);
        ASSERT_EQ(agent->CommandPaste(), 0);
    }

    // Writes the card: the table then holds count records, the last stored
    // as the one at place like (by ID, from 0) but for its ID.
    void writeStoredAlike(const QString &table, qsizetype count, qsizetype like)
    {
        ASSERT_EQ(agent->CommandWrite(), 0) << boxes.texts().join(u'/').toStdString();
        const QStringList stored = rows(QStringLiteral("SELECT * FROM %1 ORDER BY ID").arg(table));
        ASSERT_EQ(stored.size(), count);
        EXPECT_EQ(
            stored.last().mid(stored.last().indexOf(u'|')), stored[like].mid(stored[like].indexOf(u'|')));
    }

    // Fills the card and copies it; the new card clears cleared, and pasting
    // gives back every text filled, the others as also shown, without a word.
    void pasteShows(
        std::initializer_list<FieldText> filled, int cleared, std::initializer_list<FieldText> also)
    {
        fill(filled);
        ASSERT_EQ(agent->CommandCopy(), 0);
        ASSERT_EQ(agent->CommandNew(), 0);
        EXPECT_EQ(shownText(cleared), QString());
        ASSERT_EQ(agent->CommandPaste(), 0);
        expectShown(filled);
        expectShown(also);
        EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'/').toStdString();
    }

    hrb::CardGridBase *grid(int id) const
    {
        for (int i = 0; i < tabView->GetItemCount(); ++i) {
            if (QWidget *page = tabView->GetItem(i))
                if (auto *g = qobject_cast<hrb::CardGridBase *>(hrb::controlById(page, id)))
                    return g;
        }
        return nullptr;
    }

    // A new card, as the user's "新規" gives it (an empty genre shows one).
    void newCard()
    {
        int index = 0;
        (*agent)[agent->ActiveIndex()].NowIndex(index);
        if (index == -1 && !agent->IsCardChanged())
            return;
        ASSERT_EQ(agent->CommandNew(), 0);
    }

    int count()
    {
        int n = -1;
        (*agent)[agent->ActiveIndex()].DataCount(n);
        return n;
    }

    // The genre's card in the shown window.
    void openGenre(const QString &genre)
    {
        showWindow();
        ASSERT_EQ(activate(genre), 0);
    }

    // The genre's card, new, in the shown window.
    void openNewCard(const QString &genre)
    {
        ASSERT_NO_FATAL_FAILURE(openGenre(genre));
        newCard();
    }

    // The same two on a fixed day (the money and asset genres' tests are
    // set on 2024/04/07): every new card is of that day until the test ends.
    void openGenreOn(const QString &genre, QDate day = QDate(2024, 4, 7))
    {
        today.emplace(day);
        ASSERT_NO_FATAL_FAILURE(openGenre(genre));
    }
    void openNewCardOn(const QString &genre, QDate day = QDate(2024, 4, 7))
    {
        today.emplace(day);
        ASSERT_NO_FATAL_FAILURE(openNewCard(genre));
    }

    // Writes the filled card, then a new card left as it came: both are kept.
    void writeFilledAndEmptyCard()
    {
        ASSERT_EQ(agent->CommandWrite(), 0) << boxes.texts().join(u'/').toStdString();
        newCard();
        ASSERT_EQ(agent->CommandWrite(), 0) << boxes.texts().join(u'/').toStdString();
        EXPECT_EQ(count(), 2);
    }

    // The same; the query then gives stored, and the list's columns show.
    void writeFilledAndEmptyCard(const QString &query, const QStringList &stored, int listId,
        std::initializer_list<ColumnTexts> columns)
    {
        ASSERT_NO_FATAL_FAILURE(writeFilledAndEmptyCard());
        EXPECT_EQ(rows(query), stored);
        expectColumns(listId, columns);
    }

    // After a restart, the genre's first record on its card.
    void reopenFirstRecord(const QString &genre)
    {
        restart();
        ASSERT_EQ(activate(genre), 0);
        ASSERT_EQ(agent->CommandSelect(0), 0);
    }

    // Types text over an edit's contents key by key and moves the focus on to
    // next, so the edit's leaving rule runs.
    void typeOver(int id, const QString &text, QWidget *next)
    {
        QLineEdit *e = edit(id);
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, text);
        next->setFocus();
        QCoreApplication::processEvents();
    }

    // What the input method sends while a word is typed (none when typed is
    // empty) and then committed: Japanese comes as committed text.
    static void typeThroughInputMethod(QWidget *target, const QString &typed, const QString &committed)
    {
        if (!typed.isEmpty()) {
            QInputMethodEvent preedit(typed, {});
            QCoreApplication::sendEvent(target, &preedit);
        }
        QInputMethodEvent commit;
        commit.setCommitString(committed);
        QCoreApplication::sendEvent(target, &commit);
    }

    // The rows of a query on the data file, each row's texts joined by "|".
    QStringList rows(const QString &sql)
    {
        CHrbDaoRecordSet set;
        QStringList out;
        if (!set.OpenDB(dataFile.constData(), password.constData()) || !set.OpenRS(sql))
            return {QStringLiteral("<failed>")};
        long n = 0;
        set.GetRecCount(&n);
        for (long i = 0; i < n; ++i) {
            QStringList row;
            set.GetRecValue(i, &row, 0);
            out.append(row.join(u'|'));
        }
        set.CloseRS();
        set.CloseDB();
        return out;
    }

    // Types text into the edit key by key and leaves it with Tab; the edit,
    // or null when the card has none under the ID.
    QLineEdit *typeAndTab(int id, const char *text) const
    {
        QLineEdit *e = edit(id);
        if (!e)
            return nullptr;
        e->setFocus();
        QTest::keyClicks(e, QString::fromUtf8(text));
        QTest::keyClick(e, Qt::Key_Tab);
        return e;
    }

    // The record list: the widest grid of the genre's pages.
    hrb::CardGridBase *listGrid() const
    {
        hrb::CardGridBase *best = nullptr;
        for (hrb::CardGridBase *g : tabView->findChildren<hrb::CardGridBase *>()) {
            if (!best || g->cols() > best->cols())
                best = g;
        }
        return best;
    }

    // Each row of a grid as the user sees it: its cells, then its row ID
    // and height.
    static QStringList gridRows(const hrb::CardGridBase *g)
    {
        QStringList cells;
        for (int r = 0; r < g->rows(); ++r) {
            QStringList row;
            for (int c = 0; c < g->cols(); ++c)
                row.append(g->textMatrix(r, c));
            cells.append(row.join(u'|') + u'|' + QString::number(g->GetData(r, 0)) + u'|'
                + QString::number(g->rowHeight(r)));
        }
        return cells;
    }

    // A statement run on the data file behind the genre's back.
    void execute(const QString &sql)
    {
        CHrbDaoRecordSet set;
        ASSERT_TRUE(set.OpenDB(dataFile.constData(), password.constData()));
        ASSERT_TRUE(set.m_pDaoDB->ExceteSQL(sql.toUtf8().constData()))
            << sql.toStdString() << ": " << set.m_pDaoDB->GetErrorMsg();
        set.CloseDB();
    }

    void expectColumns(int listId, std::initializer_list<ColumnTexts> columns) const
    {
        for (const ColumnTexts &c : columns)
            EXPECT_EQ(listColumn(listId, c.col), c.texts) << c.col;
    }

    // The notification dialog sets one record's flag for one of its dates
    // (kind); the flag columns of the genre's table, record by record.
    QStringList flagsAfterNotifyChange(
        const QString &genre, int dataId, int kind, int state, const QString &table, const QString &flags)
    {
        agent->ChangeNotifyState(agent->IndexOfName(genre), dataId, kind, state);
        return rows(QStringLiteral("SELECT %1 FROM %2 ORDER BY ID").arg(flags, table));
    }

    // No calendar item in any year, only the genre's when named (with
    // notifyOnly, none to be notified).
    void expectNoCalendarItems(const QString &genre = QString(), int notifyOnly = 0)
    {
        EXPECT_EQ(
            calendarItems(QDate(1900, 1, 1), QDate(2100, 12, 31), notifyOnly, false, genre), QStringList());
    }

    // A saved new card of the genre is no calendar item in any year.
    void savedCardIsNoCalendarItem(const QString &genre)
    {
        ASSERT_NO_FATAL_FAILURE(openNewCard(genre));
        ASSERT_EQ(agent->CommandWrite(), 0);
        expectNoCalendarItems();
    }

    // Puts text into a new card's control: the record is written, without a
    // word, only when accepted.
    void writesOnlyWithin(const QString &genre, int id, const QString &text, bool accepted)
    {
        ASSERT_NO_FATAL_FAILURE(openNewCard(genre));
        setText(id, text);
        boxes.answer(hrb::IdOk);
        agent->CommandWrite();
        EXPECT_EQ(count(), accepted ? 1 : 0) << boxes.texts().join(u'/').toStdString();
        EXPECT_EQ(boxes.texts().isEmpty(), accepted) << boxes.texts().join(u'/').toStdString();
    }

    // What an edit shows after the user typed into it and left it with Tab.
    void tabbingShows(const QString &genre, int id, const char *typed, const char *shown)
    {
        ASSERT_NO_FATAL_FAILURE(openGenre(genre));
        QLineEdit *e = typeAndTab(id, typed);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->text(), QString::fromUtf8(shown));
    }

    // The data rows' texts in one column of a grid (a list or a card's grid).
    static QStringList gridColumn(const hrb::CardGridBase *g, int col)
    {
        QStringList texts;
        for (int r = 1; g && r < g->rows(); ++r)
            texts.append(g->textMatrix(r, col));
        return texts;
    }
    QStringList listColumn(int listId, int col) const { return gridColumn(grid(listId), col); }

    // A click on a column's caption, as the user sorts a list.
    static void clickHeader(hrb::CardGridBase *g, int col)
    {
        QHeaderView *header = g->horizontalHeader();
        const int section = col - g->fixedCols();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
            QPoint(header->sectionViewportPosition(section) + header->sectionSize(section) / 2,
                header->height() / 2));
    }

    // The texts of one row of a list grid, column 0 first.
    QStringList listRow(int listId, int row) const
    {
        QStringList texts;
        hrb::CardGridBase *g = grid(listId);
        for (int c = 0; g && c < g->cols(); ++c)
            texts.append(g->textMatrix(row, c));
        return texts;
    }

    // The calendar items of a period as "dataId date comment" (the field
    // number after the data ID when asked), only one genre's when named.
    QStringList calendarItems(
        QDate from, QDate to, int notifyOnly, bool withField = false, const QString &genre = QString())
    {
        hrb::DateTime f(from), t(to);
        CalendarItemList list;
        agent->GetNotifyData(f, t, &list, notifyOnly);
        const int genreId = genre.isEmpty() ? -1 : agent->IndexOfName(genre);
        QStringList texts;
        for (CCalendarDataInfo *item : std::as_const(list)) {
            if (genreId >= 0 && item->GetGenreID() != genreId)
                continue;
            const QString field = withField ? QStringLiteral(" %1").arg(item->GetFieldID()) : QString();
            texts.append(QStringLiteral("%1%2 %3 %4")
                             .arg(item->GetDataID())
                             .arg(field, item->GetDate().date().toString(Qt::ISODate), item->GetComment()));
        }
        qDeleteAll(list);
        return texts;
    }

    // A telephone search of five digits asks for six; the focus stays on the
    // button.
    void shortNumberAsksForSixDigits(int telId, int searchId)
    {
        edit(telId)->setText(QStringLiteral("12345"));
        QTest::mouseClick(field<QPushButton>(searchId), Qt::LeftButton);
        EXPECT_EQ(boxes.texts(), QStringList({"電話番号は6桁以上入力してください。"}));
        EXPECT_EQ(window.focusWidget(), field<QPushButton>(searchId));
    }

    // A click and a double click on a row of the company list; the list is
    // closed if it is still open.
    static void chooseCompany(CHrbCompListDlg *dialog, int modelRow)
    {
        const QPoint onRow = dialog->grid()->visualRect(dialog->grid()->model()->index(modelRow, 0)).center();
        QTest::mouseClick(dialog->grid()->viewport(), Qt::LeftButton, {}, onRow);
        QTest::mouseDClick(dialog->grid()->viewport(), Qt::LeftButton, {}, onRow);
        if (dialog->isVisible())
            dialog->reject();
    }

    // The company list file of the genre holds entries; a click on the card's
    // list button and a double click on the first row put that company into
    // the target edit, and the focus goes back to the button. (Plug-ins'
    // tests that use it link HrbComDlg.)
    void companyListFillsTheTarget(const QString &genre, const QString &listFile, const QByteArray &entries,
        int buttonId, int targetId, const QString &expected)
    {
        ASSERT_TRUE(folder.writeFile(QStringLiteral("data/") + listFile, entries));
        ASSERT_NO_FATAL_FAILURE(openGenre(genre));
        auto *button = field<QAbstractButton>(buttonId);
        ASSERT_NE(button, nullptr);
        QTimer::singleShot(50, [&] {
            auto *dialog = qobject_cast<CHrbCompListDlg *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            chooseCompany(dialog, 0);
        });
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(edit(targetId)->text(), expected);
        EXPECT_EQ(window.focusWidget(), button);
    }

    // Screenshots of the card as it is now and of the list page
    // (genre_<name>_card and _list); the date control dateId, when given,
    // shows only on the card.
    void screenshotsOfCardAndList(const QString &name, int dateId = 0)
    {
        screenshot(name);
        QWidget *date = nullptr;
        if (dateId) {
            date = hrb::controlById(card(), dateId);
            ASSERT_NE(date, nullptr);
            EXPECT_TRUE(date->isVisible());
        }
        tabView->SetActiveItem(1);
        QCoreApplication::processEvents();
        if (date) {
            EXPECT_FALSE(date->isVisible());
        }
        screenshot(name, QStringLiteral("list"));
    }

    // The window as it is now, as genre_<name>_<page>.
    void screenshot(const QString &name, const QString &page = QStringLiteral("card"))
    {
        QCoreApplication::processEvents();
        hrb::test::saveScreenshot(&window, QStringLiteral("genre_%1_%2").arg(name, page));
    }

    // A new card of the genre filled and written, in a window made taller
    // first when the card needs it.
    void screenshotOfWrittenCard(
        const QString &genre, const QString &name, std::initializer_list<FieldText> fields, int height = 0)
    {
        showWindow();
        if (height > 0)
            window.resize(window.width(), height);
        ASSERT_EQ(activate(genre), 0);
        ASSERT_NO_FATAL_FAILURE(writeNewCard(fields));
        screenshot(name);
    }

    const QByteArray dataFile = folder.dataFile().toLocal8Bit();
    QByteArray password = "secret";
    std::optional<hrb::test::FixedClock> today;
};

// The same with the temporary folder as the program folder for the test's
// life, for the lookups (company list, searches) that read it.
class GenreFolderTest : public GenreTest
{
protected:
    void SetUp() override
    {
        GenreTest::SetUp();
        hrb::setProgramFolder(folder.path());
    }
    void TearDown() override
    {
        hrb::setProgramFolder(QString());
        GenreTest::TearDown();
    }
};

// Tests of one genre that name it and its record list once: the list's
// columns and the genre's own calendar items.
template<class Base = GenreTest> class SingleGenreTest : public Base
{
protected:
    SingleGenreTest(QString genre, int listId)
        : genre(std::move(genre))
        , listId(listId)
    { }

    // The data rows' texts in one column of the record list.
    QStringList column(int col) const { return this->listColumn(listId, col); }

    // This genre's calendar items of a period: "dataId date comment".
    QStringList items(int notifyOnly, QDate from, QDate to)
    {
        return this->calendarItems(from, to, notifyOnly, false, genre);
    }

    const QString genre;
    const int listId;
};

// A genre known when the test is compiled whose every test starts on its
// card, shown on the day the record genres' tests are set; with
// ItemFields, its items carry their field numbers.
template<const QString &Genre, int ListId, bool ItemFields = false> class OpenedGenre : public GenreTest
{
protected:
    void SetUp() override
    {
        today.emplace(QDate(2024, 5, 7));
        GenreTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(openGenre(Genre));
    }

    // A row of the genre's list, the captions first.
    QStringList listed(int row) const { return listRow(ListId, row); }

    // The calendar items of a period, with their field numbers when the
    // genre's items have them.
    QStringList items(QDate from, QDate to, int notifyOnly = 0)
    {
        return calendarItems(from, to, notifyOnly, ItemFields);
    }
};

// A genre whose card holds a grid of detail rows in a frame of its own; a
// change the card reports marks it changed, as in the main window.
class DetailGridTest : public GenreTest
{
protected:
    DetailGridTest(QString genre, int frameId, int gridId, int addId)
        : genre(std::move(genre))
        , frameId(frameId)
        , gridId(gridId)
        , addId(addId)
    { }

    void SetUp() override
    {
        GenreTest::SetUp();
        hrb::test::installMainWindow(&window, agent, commands, true);
    }

    void openCard() { openNewCard(genre); }

    hrb::CardGridBase *details() const
    {
        QWidget *frame = card() ? hrb::controlById(card(), frameId) : nullptr;
        return qobject_cast<hrb::CardGridBase *>(hrb::controlById(frame, gridId));
    }
    QPushButton *button(int id) const { return field<QPushButton>(id); }

    // A click on the card's add button; the new detail row's number.
    int addDetailRow()
    {
        QTest::mouseClick(button(addId), Qt::LeftButton);
        return details()->rows() - 1;
    }

    // The same, then the cells typed into the new row in order (a cell
    // with no text left alone); opener is the key that opens the editors.
    int addDetailRow(std::initializer_list<std::pair<int, QString>> cells, char opener = 'x')
    {
        const int r = addDetailRow();
        for (const auto &[col, text] : cells) {
            if (!text.isEmpty())
                typeCell(r, col, text, opener);
        }
        return r;
    }

    // Erases the record (the question answered yes): its detail rows leave
    // the table and the grid.
    void eraseWithTheDetails(const QString &detailTable)
    {
        boxes.answer(hrb::IdYes);
        ASSERT_EQ(agent->CommandErase(), 0);
        EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM %1").arg(detailTable)), QStringList({"0"}));
        EXPECT_EQ(details()->rows(), 1);
    }

    // Writes the card and copies it; a new card has no detail row until the
    // copy is pasted into it.
    void writeAndPasteIntoNewCard()
    {
        ASSERT_EQ(agent->CommandWrite(), 0);
        ASSERT_EQ(agent->CommandCopy(), 0);
        newCard();
        EXPECT_EQ(details()->rows(), 1);
        ASSERT_EQ(agent->CommandPaste(), 0);
    }

    // The card with one new detail row, the focus on its cell in col.
    hrb::CardGridBase *focusNewRow(int col)
    {
        openCard();
        addDetailRow();
        return focusCell(1, col);
    }

    // The detail grid with the focus, on one cell.
    hrb::CardGridBase *focusCell(int row, int col) const
    {
        hrb::CardGridBase *g = details();
        g->setFocus();
        g->select(row, col);
        return g;
    }

    // Types text into a detail cell as the user does: a key opens the editor
    // (its text then replaced by the whole text), Enter ends the edit.
    void typeCell(int row, int col, const QString &text, char opener = 'x')
    {
        hrb::CardGridBase *g = focusCell(row, col);
        QTest::keyClick(g, opener);
        QPlainTextEdit *editor = g->editWindow();
        ASSERT_NE(editor, nullptr) << row << "," << col;
        editor->setPlainText(text);
        QTest::keyClick(editor, Qt::Key_Return);
    }

    // Types into the selected detail cell key by key: the first key opens
    // the editor. Then, leaving with Tab.
    void typeKeys(const QString &text)
    {
        hrb::CardGridBase *g = details();
        QTest::keyClick(g, text.at(0).toLatin1());
        ASSERT_NE(g->editWindow(), nullptr);
        QTest::keyClicks(g->editWindow(), text.mid(1));
    }
    void typeKeysAndTab(const QString &text)
    {
        ASSERT_NO_FATAL_FAILURE(typeKeys(text));
        QTest::keyClick(details()->editWindow(), Qt::Key_Tab);
    }

    static QStringList column(hrb::CardGridBase *g, int col) { return gridColumn(g, col); }

    const QString genre;
    const int frameId;
    const int gridId;
    const int addId;
};

} // namespace genretest
