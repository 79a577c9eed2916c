/*
 * A genre card's form: it builds labelled controls tagged with control IDs and binds each to a
 * one-based field number of the record. SetCardFieldTexts fills plain fields, dated fields and
 * five-field recurring blocks from a field list; GetCardFieldText reads one field back in stored
 * form. m_memosAsPut and m_noDateDivisions remember what the record carried, so an untouched memo
 * or an empty date writes back as it came; ClearCard forgets both. An event filter reformats money
 * edits as focus enters and leaves. The telephone and postal code searches fill fields according
 * to the dictionary's write mode.
 */
#include "genre/framework/engine/GenreCard.h"

#include "datectrl/HrbCalNorm.h"
#include "datectrl/HrbCalNormNotify.h"
#include "datectrl/HrbCalRegNotify.h"
#include "genre/framework/dates/GenreDates.h"
#include "genre/framework/dates/TextRoutines.h"
#include "genre/framework/engine/NumberText.h"
#include "lookup/dic/HrbSearchPostNo.h"
#include "lookup/dic/HrbSearchTel.h"
#include "lookup/dic/LookupSettings.h"
#include "platform/datetime/DateTime.h"
#include "platform/msgbox/MessageBox.h"
#include "platform/ui/DialogUnits.h"
#include "platform/winmsg/Messages.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

#include <initializer_list>

// Commas are removed for storage; an empty text stays empty and skips HrbDeleteComma.
QString HrbStoredMoney(const QString &shown)
{
    return shown.isEmpty() ? QString() : HrbDeleteComma(shown);
}

// Empty stays empty, because HrbInsertComma would turn "" into "0".
QString HrbShownMoney(const QString &stored)
{
    return stored.isEmpty() ? stored : HrbInsertComma(stored);
}

CHrbGenreCard::CHrbGenreCard(int dialogId)
    : CHrbModuleFormView(dialogId)
{
    // The card's background colour; autoFill is needed for the Window colour to be painted at all.
    QPalette palette = widget()->palette();
    palette.setColor(QPalette::Window, QColor(255, 252, 223));
    widget()->setPalette(palette);
    widget()->setAutoFillBackground(true);
}

CHrbGenreCard::~CHrbGenreCard() = default;

// The control ID is how the layout table given to FinishCard names this control.
QLabel *CHrbGenreCard::AddStatic(int id, const QString &text)
{
    auto *label = new QLabel(text, widget());
    hrb::setControlId(label, id);
    return label;
}

QLineEdit *CHrbGenreCard::AddEdit(int id, bool alignRight)
{
    auto *edit = new QLineEdit(widget());
    if (alignRight)
        edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    hrb::setControlId(edit, id);
    return edit;
}

QPlainTextEdit *CHrbGenreCard::AddMemo(int id)
{
    auto *memo = new QPlainTextEdit(widget());
    // Tab moves to the next control instead of typing a tab into the memo.
    memo->setTabChangesFocus(true);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    hrb::setControlId(memo, id);
    return memo;
}

QComboBox *CHrbGenreCard::AddCombo(int id, const QStringList &items, bool person)
{
    auto *combo = new QComboBox(widget());
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    // Typed text is kept as typed: no completion from the list.
    combo->setCompleter(nullptr);
    combo->addItems(items);
    // Starts with no item chosen, so the text shows blank.
    combo->setCurrentIndex(-1);
    hrb::setControlId(combo, id);
    if (person)
        m_personCombos.append(combo);
    return combo;
}

// Only combos placed directly on the card's widget are reset.
void CHrbGenreCard::showEvent(QShowEvent *event)
{
    CHrbModuleFormView::showEvent(event);
    // A combo's text is shown from its start and not highlighted.
    for (QComboBox *combo : widget()->findChildren<QComboBox *>(Qt::FindDirectChildrenOnly)) {
        if (QLineEdit *edit = combo->lineEdit()) {
            edit->deselect();
            edit->setCursorPosition(0);
        }
    }
}

// The three signals fire only on user action, never when the card sets a value, so m_touchedDates
// holds just the date controls the user changed; DateTouched reads it.
void CHrbGenreCard::AdoptDateControl(QWidget *control, int id)
{
    hrb::setControlId(control, id);
    control->show();
    // Only the user's own changes: the card setting a date is no touch.
    const auto touched = [this, control] { m_touchedDates.insert(control); };
    for (QLineEdit *edit : control->findChildren<QLineEdit *>())
        connect(edit, &QLineEdit::textEdited, this, touched);
    for (QComboBox *combo : control->findChildren<QComboBox *>())
        connect(combo, &QComboBox::activated, this, touched);
    for (QAbstractButton *button : control->findChildren<QAbstractButton *>())
        connect(button, &QAbstractButton::clicked, this, touched);
}

// Only a case-sensitive exact match selects an item. Items {"a"} with text "A" leave the index at
// -1 and still show "A"; an empty text always clears the choice.
void CHrbGenreCard::SetComboText(QComboBox *combo, const QString &text)
{
    if (!combo)
        return;
    const int exact = combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    combo->setCurrentIndex(text.isEmpty() ? -1 : exact);
    combo->setEditText(text);
}

void CHrbGenreCard::BindField(int field, QWidget *control, HrbFieldFormat format)
{
    // Binding the same field again replaces the earlier control.
    m_fields.insert(field, {control, format});
}

void CHrbGenreCard::BindDate(int dateField, int divisionField, CHrbCalNorm *control, HrbDateRule rule)
{
    // A notify field of 0 marks a date with no notify flag; exactly one of the two control
    // pointers is set.
    m_dates.append({dateField, divisionField, 0, control, nullptr, rule});
}

void CHrbGenreCard::BindDate(
    int dateField, int divisionField, int notifyField, CHrbCalNormNotify *control, HrbDateRule rule)
{
    m_dates.append({dateField, divisionField, notifyField, nullptr, control, rule});
}

void CHrbGenreCard::BindRecurring(int first, CHrbCalRegNotify *control, NoBase noBase)
{
    m_recurrings.append({first, control, noBase});
}

// The plain control reports no notify, so the caller's value stands.
void CHrbGenreCard::BoundDate::Get(int &division, int &year, int &month, int &day, int &notify) const
{
    if (plain)
        plain->GetChoiceData(division, year, month, day);
    else
        withNotify->GetChoiceData(division, year, month, day, notify);
}

QWidget *CHrbGenreCard::BoundDate::Control() const
{
    return plain ? static_cast<QWidget *>(plain) : withNotify;
}

void CHrbGenreCard::BoundDate::Set(int division, const QDate &date, int notify) const
{
    if (plain)
        plain->SetChoiceData(division, date.year(), date.month(), date.day());
    else
        withNotify->SetChoiceData(division, date.year(), date.month(), date.day(), notify);
}

// Every bound field is emptied and both remembered maps are cleared, so a later read cannot return
// the previous record's memo or division. Dates become division 1, today, notify 1; recurring
// controls get interval 0 and today as their base.
void CHrbGenreCard::ClearCard()
{
    if (m_scrollsToTop)
        ensureVisible(0, 0);
    for (const BoundField &bound : std::as_const(m_fields))
        SetFieldText(bound.control, QString());
    m_memosAsPut.clear();
    m_noDateDivisions.clear();
    const QDate today = hrb::DateTime::currentTime().date();
    for (const BoundDate &date : std::as_const(m_dates))
        date.Set(1, today, 1);
    for (const BoundRecurring &recurring : std::as_const(m_recurrings))
        recurring.control->SetChoiceData(
            1, today.year(), today.month(), today.day(), 1, 0, hrb::DateTime(today));
}

// Fields are looked up in order: plain fields, then the date triples, then the five-field
// recurring blocks; an unbound field gives an empty text.
QString CHrbGenreCard::GetCardFieldText(int field) const
{
    if (const auto bound = m_fields.constFind(field); bound != m_fields.cend()) {
        if (auto *memo = qobject_cast<const QPlainTextEdit *>(bound->control))
            return MemoText(memo);
        const QString text = PlainText(bound->control);
        // The stored formatter maps the shown text, e.g. HrbStoredMoney turns "1,234" into "1234".
        return bound->format.stored ? bound->format.stored(text) : text;
    }
    for (const BoundDate &date : m_dates) {
        if (!date.Holds(field))
            continue;
        int division = 1, year = 0, month = 0, day = 0, notify = 1;
        date.Get(division, year, month, day, notify);
        // An empty control reports no year, month or day; its date field is written as an empty
        // text.
        const bool none = year <= 0 && month == 0 && day == 0;
        if (field == date.dateField)
            return none ? QString() : HrbDayText(year, month, day);
        // An empty control shows western years; the record's choice stays.
        if (const auto kept = m_noDateDivisions.constFind(date.Control());
            none && field == date.divisionField && kept != m_noDateDivisions.cend())
            division = *kept;
        // For a plain date control, the notify field keeps its default of 1.
        return QString::number(field == date.divisionField ? division : notify);
    }
    for (const BoundRecurring &recurring : m_recurrings) {
        // A block covers fields first to first+4: division, date, base, interval and notify. With
        // first 10, field 12 is the base.
        const int part = field - recurring.first;
        if (part < 0 || part > 4)
            continue;
        int division = 1, year = 0, month = 0, day = 0, notify = 0, interval = 0;
        hrb::DateTime base;
        recurring.control->GetChoiceData(division, year, month, day, notify, interval, base);
        switch (part) {
        case 0:
            return QString::number(division);
        case 1:
            return HrbDayText(year, month, day);
        case 2:
            // With no base, TheDate writes the date itself and Today writes the current day; any
            // other setting passes the invalid base to HrbDayText as it is.
            if (!base.isValid() && recurring.noBase == NoBase::TheDate)
                return HrbDayText(year, month, day);
            if (!base.isValid() && recurring.noBase == NoBase::Today)
                base = hrb::DateTime::currentTime();
            return HrbDayText(base);
        case 3:
            // An interval beyond ±32766 is written as 0, so 40000 gives "0".
            return QString::number(interval > 32766 || interval < -32766 ? 0 : interval);
        default:
            return QString::number(notify);
        }
    }
    return {};
}

// texts is one-based by field number: field k reads texts[k-1]. The source picks the shown
// formatter for a select and the pasted one for a paste.
void CHrbGenreCard::SetCardFieldTexts(const QStringList &texts, Source source)
{
    for (auto bound = m_fields.cbegin(); bound != m_fields.cend(); ++bound) {
        // Stops at the first key beyond the list; no later key is visited.
        if (bound.key() > texts.size())
            break;
        const QString &text = texts[bound.key() - 1];
        const auto format = source == Source::Select ? bound->format.shown : bound->format.pasted;
        SetFieldText(bound->control, format ? format(text) : text);
        // Both the raw text and what the memo shows are kept, so MemoText can hand back the raw
        // text while the memo is unchanged.
        if (auto *memo = qobject_cast<const QPlainTextEdit *>(bound->control))
            m_memosAsPut.insert(memo, {text, memo->toPlainText()});
    }
    for (const BoundDate &date : std::as_const(m_dates)) {
        // A date is skipped unless all of its fields are in the list; a notifyField of 0 never
        // raises the maximum.
        const int last = std::max({date.dateField, date.divisionField, date.notifyField});
        if (last > texts.size())
            continue;
        QString dateText = texts[date.dateField - 1];
        hrb::DateTime day = HrbParseDateText(dateText);
        int division = HrbAtoi(texts[date.divisionField - 1]);
        int notify = date.notifyField ? HrbAtoi(texts[date.notifyField - 1]) : 1;
        // With flags set, division and notify collapse to 0 or 1, e.g. 2 becomes 1.
        if (date.rule.flags) {
            division = division ? 1 : 0;
            notify = notify ? 1 : 0;
        }
        using Unreadable = HrbDateRule::Unreadable;
        const Unreadable unreadable = date.rule.unreadable;
        // For an unreadable date, NoDate always falls through and shows no date. KeepsAll skips
        // the date for either source, and other rules skip it only on a paste. PastedKeepsDate on
        // a paste keeps the control's date and takes the new division and notify.
        if (!day.isValid() && unreadable != Unreadable::NoDate
            && (source == Source::Paste || unreadable == Unreadable::KeepsAll)) {
            if (unreadable != Unreadable::PastedKeepsDate)
                continue;
            int oldDivision = 1, year = 0, month = 0, dayOfMonth = 0, oldNotify = 1;
            date.Get(oldDivision, year, month, dayOfMonth, oldNotify);
            date.Set(division, QDate(year, month, dayOfMonth), notify);
            continue;
        }
        // A date the texts do not hold (NULL, as a rule) is shown as none,
        // as it is written unless the user puts one in.
        date.Set(division, day.isValid() ? day.date() : QDate(), notify);
        // For a dateless record, the division is remembered so GetCardFieldText returns it while
        // the control stays empty.
        if (day.isValid())
            m_noDateDivisions.remove(date.Control());
        else
            m_noDateDivisions.insert(date.Control(), division);
    }
    for (const BoundRecurring &recurring : std::as_const(m_recurrings)) {
        // All five texts of the block, up to field first+4, must be in the list.
        if (recurring.first + 4 > texts.size())
            continue;
        // On a select an unreadable date becomes today; on a paste it stays invalid, and an
        // invalid date leaves the control untouched.
        const auto read = [source](QString text) {
            hrb::DateTime date = HrbParseDateText(text);
            if (source == Source::Select)
                CHrbGenreModuleDates::DefaultToToday(date);
            return date;
        };
        const QString *t = &texts[recurring.first - 1];
        const hrb::DateTime date = read(t[1]);
        if (!date.isValid())
            continue;
        const hrb::DateTime base = read(t[2]);
        // Division and notify are written as 0 or 1, and a missing base falls back to the date.
        recurring.control->SetChoiceData(HrbAtoi(t[0]) ? 1 : 0, date.year(), date.month(), date.day(),
            HrbAtoi(t[4]) ? 1 : 0, HrbAtoi(t[3]), base.isValid() ? base : date);
    }
}

QString CHrbGenreCard::MemoText(const QPlainTextEdit *memo) const
{
    // A memo the user left as it came keeps its own line ends; any other is
    // written with CR LF, as the earlier release's files and the grids'
    // memos hold them.
    QString shown = memo->toPlainText();
    // The memo still shows what was put in, so the record's text goes back byte for byte.
    if (const auto put = m_memosAsPut.constFind(memo); put != m_memosAsPut.cend() && put->shown == shown)
        return put->stored;
    // CR LF is first folded to LF so existing pairs are not doubled: "a\r\nb\nc" becomes
    // "a\r\nb\r\nc".
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return shown.replace(u'\n', QStringLiteral("\r\n"));
}

// Date fields are a bound date's own field, or the date or base field of a recurring block
// (first+1, first+2).
QWidget *CHrbGenreCard::DateControlOf(int field) const
{
    for (const BoundDate &date : m_dates) {
        if (field == date.dateField)
            return date.Control();
    }
    for (const BoundRecurring &recurring : m_recurrings) {
        if (field == recurring.first + 1 || field == recurring.first + 2)
            return recurring.control;
    }
    return nullptr;
}

std::optional<bool> CHrbGenreCard::DateTouched(int field) const
{
    // nullopt means the field has no date control; otherwise the result tells whether the user
    // changed that control.
    if (const QWidget *control = DateControlOf(field))
        return m_touchedDates.contains(control);
    return std::nullopt;
}

// Any other widget type, or null, gives an empty text.
QString CHrbGenreCard::PlainText(const QWidget *edit)
{
    if (auto *line = qobject_cast<const QLineEdit *>(edit))
        return line->text();
    if (auto *memo = qobject_cast<const QPlainTextEdit *>(edit))
        return memo->toPlainText();
    if (auto *combo = qobject_cast<const QComboBox *>(edit))
        return combo->currentText();
    return {};
}

QToolButton *CHrbGenreCard::AddSearchButton(int id, const QString &text, bool strongFocus)
{
    auto *button = new QToolButton(widget());
    button->setText(text);
    // Strong focus lets Tab reach the tool button.
    if (strongFocus)
        button->setFocusPolicy(Qt::StrongFocus);
    hrb::setControlId(button, id);
    return button;
}

void CHrbGenreCard::ConnectSearches(const Contact &contact, QWidget *name, bool focusStays, bool fillNumber)
{
    // With focusStays, focus is left where the search put it; otherwise it returns to the search
    // button.
    QWidget *const telFocus = focusStays ? nullptr : contact.telSearch;
    QWidget *const postFocus = focusStays ? nullptr : contact.postSearch;
    connect(contact.telSearch, &QAbstractButton::clicked, this,
        [=, this] { SearchTelephone(contact.tel, contact.address, name, telFocus, fillNumber); });
    connect(contact.postSearch, &QAbstractButton::clicked, this,
        [=, this] { SearchPostalCode(contact.post, contact.address, postFocus); });
}

CHrbGenreCard::Contact CHrbGenreCard::AddContact(
    const HrbContactIds &ids, int firstField, SearchButton button)
{
    // Push gives a push button; the other choices give tool buttons, one of them with strong
    // focus.
    const auto addSearch = [this, button](int id, const QString &text) -> QAbstractButton * {
        if (button != SearchButton::Push)
            return AddSearchButton(id, text, button == SearchButton::ToolStrongFocus);
        return AddButton(id, text);
    };
    Contact contact {};
    AddStatic(ids.telLabel, QStringLiteral("電話番号"));
    contact.tel = AddEdit(ids.tel, false);
    contact.telSearch = addSearch(ids.telSearch, QStringLiteral("℡"));
    AddStatic(ids.postLabel, QStringLiteral("郵便番号"));
    contact.post = AddEdit(ids.post, false);
    contact.postSearch = addSearch(ids.postSearch, QStringLiteral("〒"));
    AddStatic(ids.addressLabel, QStringLiteral("住所"));
    contact.address = AddEdit(ids.address, false);
    // Telephone, postal code and address take consecutive fields: with firstField 5 they are 5, 6
    // and 7.
    int field = firstField;
    for (QLineEdit *edit : {contact.tel, contact.post, contact.address})
        BindField(field++, edit);
    return contact;
}

void CHrbGenreCard::SetKillFocusRule(QLineEdit *edit, std::function<QString(const QString &)> rule)
{
    // Leave applies only the first rule registered for an edit.
    m_rules.append({edit, std::move(rule)});
    edit->installEventFilter(this);
}

void CHrbGenreCard::FinishCard(const st_Layout_Infomation *table)
{
    SetFormLayout(std::make_unique<CHrbFormLayout>(table));
}

QPushButton *CHrbGenreCard::AddButton(int id, const QString &caption)
{
    auto *button = new QPushButton(caption, widget());
    hrb::setControlId(button, id);
    return button;
}

void CHrbGenreCard::SetMoneyEdit(QLineEdit *edit)
{
    m_moneyEdits.append(edit);
    edit->installEventFilter(this);
}

// Widgets of any other type are left as they are.
void CHrbGenreCard::SetFieldText(QWidget *field, const QString &text)
{
    if (auto *line = qobject_cast<QLineEdit *>(field))
        line->setText(text);
    else if (auto *memo = qobject_cast<QPlainTextEdit *>(field))
        memo->setPlainText(text);
    else if (auto *combo = qobject_cast<QComboBox *>(field))
        SetComboText(combo, text);
}

// Mode 2 fills only empty fields and mode 3 overwrites them; any other mode writes nothing. Null
// fields and empty values are skipped, and the result tells whether any text changed.
bool CHrbGenreCard::WriteFound(int writeMode, const QList<Found> &found)
{
    if (writeMode != 2 && writeMode != 3)
        return false;
    bool changed = false;
    for (const Found &f : found) {
        if (!f.field || f.value.isEmpty())
            continue;
        if (writeMode == 2 && !PlainText(f.field).isEmpty())
            continue;
        if (PlainText(f.field) != f.value) {
            SetFieldText(f.field, f.value);
            changed = true;
        }
    }
    return changed;
}

int CHrbGenreCard::WriteMode() const
{
    // The card's own settings file is used if set, else the dictionary's default path.
    return hrb::dic::readResultSettings(m_iniFile.isEmpty() ? hrb::dic::iniPath() : m_iniFile).writeMode;
}

// Without a main window, nothing is sent.
void CHrbGenreCard::SendToMainWindow(const char *message, std::intptr_t lParam)
{
    if (hrb::MainWindow::window())
        hrb::MainWindow::sendCommand(hrb::registerMessage(QString::fromLatin1(message)), lParam);
}

void CHrbGenreCard::ShowSearchMessage(const QString &text)
{
    // The message goes out with 0 before the box and with 1 after it.
    const unsigned int enable = hrb::registerMessage(QStringLiteral("HRB2_CALWND_ENABLE"));
    if (hrb::MainWindow::window())
        hrb::MainWindow::sendCommand(enable, 0);
    hrb::messageBox(this, text, hrb::MsgButtons::Ok, hrb::MsgIcon::Information);
    if (hrb::MainWindow::window())
        hrb::MainWindow::sendCommand(enable, 1);
}

void CHrbGenreCard::SearchPostalCode(QLineEdit *postNo, QWidget *address, QWidget *focusAfter)
{
    // With both texts empty no search runs, count stays 0, and the nothing-found text for 0 is
    // shown. A nonzero result with hits writes nothing and shows nothing.
    QString post = postNo ? postNo->text() : QString();
    QString where = PlainText(address);
    long count = 0;
    long result = -6;
    if (!post.isEmpty() || !where.isEmpty()) {
        CHrbSearchPostNo search(1);
        result = search.SearchData(post, where, count);
    }
    if (result == 0 && count > 0)
        WriteFound(WriteMode(), {{postNo, post}, {address, where}});
    else if (count < 1)
        ShowSearchMessage(CHrbSearchPostNo::NothingFoundText(count));
    if (focusAfter)
        focusAfter->setFocus();
}

void CHrbGenreCard::SearchTelephone(
    QLineEdit *tel, QWidget *address, QWidget *name, QWidget *focusAfter, bool fillNumber)
{
    // An empty number skips the search and ends in the nothing-found message.
    QString number = tel ? tel->text() : QString();
    QString where = PlainText(address);
    QString who;
    long count = 0;
    long result = -6;
    if (!number.isEmpty()) {
        CHrbSearchTel search(1);
        result = search.SearchData(number, where, who, count);
    }
    if (result == -17) {
        ShowSearchMessage(QStringLiteral("電話番号は6桁以上入力してください。"));
    } else if (result == 0 && count > 0 && fillNumber && WriteMode() == 2) {
        WriteFound(2, {{address, where}, {name, who}});
        WriteFound(3, {{tel, number}});
    } else if (result == 0 && count > 0) {
        WriteFound(WriteMode(), {{address, where}, {name, who}, {tel, number}});
    } else if (count < 1) {
        ShowSearchMessage(CHrbSearchTel::NothingFoundText(count));
    }
    if (focusAfter)
        focusAfter->setFocus();
}

void CHrbGenreCard::SetWholeNumber(QLineEdit *edit)
{
    m_wholeNumbers.append(edit);
}

// A whole-number edit holding a point is left as typed by the focus handling.
bool CHrbGenreCard::KeptAsTyped(const QObject *edit) const
{
    const auto *line = qobject_cast<const QLineEdit *>(edit);
    return line && m_wholeNumbers.contains(line) && line->text().contains(u'.');
}

void CHrbGenreCard::Enter(QLineEdit *edit)
{
    // A money edit shows its digits without commas while it is being edited.
    if (m_moneyEdits.contains(edit) && !edit->text().isEmpty())
        edit->setText(HrbDeleteComma(edit->text()));
}

void CHrbGenreCard::Leave(QLineEdit *edit)
{
    if (m_moneyEdits.contains(edit) && !edit->text().isEmpty()) {
        // The commas are removed before checking the range: "1,234" becomes "1234", which is then
        // shown again as "1,234".
        const QString plain = HrbDeleteComma(edit->text());
        // The data file's currency range; beyond it the text stays as typed,
        // for the check to refuse.
        const double value = HrbAtof(plain);
        if (value >= -922337203685477.5807 && value <= 922337203685477.5807)
            edit->setText(HrbInsertComma(plain));
    }
    for (const auto &[ruled, rule] : std::as_const(m_rules)) {
        if (ruled != edit)
            continue;
        const QString text = rule(edit->text());
        // The text is set only when the rule changes it.
        if (text != edit->text())
            edit->setText(text);
        break;
    }
}

void CHrbGenreCard::ApplyLeaveRule()
{
    // Formats the focused edit as if focus were leaving it, while it keeps focus.
    auto *edit = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    // Leave touches only this card's own edits.
    if (edit && !KeptAsTyped(edit))
        Leave(edit);
}

// Installed on money edits and ruled edits: FocusIn runs Enter and FocusOut runs Leave. The event
// is always passed on to the base.
bool CHrbGenreCard::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if ((type == QEvent::FocusIn || type == QEvent::FocusOut) && !KeptAsTyped(watched)) {
        if (auto *edit = qobject_cast<QLineEdit *>(watched); edit && type == QEvent::FocusIn)
            Enter(edit);
        else if (edit)
            Leave(edit);
    }
    return CHrbModuleFormView::eventFilter(watched, event);
}
