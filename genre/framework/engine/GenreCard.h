#pragma once

#include "genre/framework/engine/ContactIds.h"
#include "genre/framework/layout/ModuleFormView.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>

class CHrbCalNorm;
class CHrbCalNormNotify;
class CHrbCalRegNotify;
class QAbstractButton;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

// How a bound field's text goes between the record and its control: stored
// from the control's text, shown from the stored text, put in from a copied
// card's text; a null routine leaves the text as it is.
struct HrbFieldFormat
{
    QString (*stored)(const QString &shown) = nullptr;
    QString (*shown)(const QString &stored) = nullptr;
    QString (*pasted)(const QString &copied) = nullptr;
};

// An amount as the record keeps it (the whole amount, no grouping; none when
// empty) and as the card shows it (grouped).
QString HrbStoredMoney(const QString &shown);
QString HrbShownMoney(const QString &stored);
// An amount edit: stored without grouping, grouped on the card also when pasted.
inline constexpr HrbFieldFormat kHrbMoneyField {HrbStoredMoney, HrbShownMoney, HrbShownMoney};
// An amount kept as the card shows it, grouped on the card also when pasted.
inline constexpr HrbFieldFormat kHrbMoneyAsShown {nullptr, HrbShownMoney, HrbShownMoney};

// How a bound date control takes a record's texts: what a date that cannot
// be read does, and whether the display choice and notify are flags.
struct HrbDateRule
{
    enum class Unreadable {
        NoDate, // shown as no date, selected or pasted
        PastedKeepsDate, // a selected one shows no date; a pasted one keeps the control's date
        PastedKeepsAll, // a selected one shows no date; a pasted one changes nothing
        KeepsAll, // changes nothing, selected or pasted
    };
    Unreadable unreadable = Unreadable::NoDate;
    // The display choice and notify go in as 0 or 1 (any other number is 1).
    bool flags = false;
};

// The card of a genre on top of the card view: the light-yellow card colour,
// builders for its controls (each with its control ID), person combos filled
// by the engine, edits with a rule applied when they lose the focus, and the
// transfer of the genre's field texts to and from the controls: for the
// fields bound to a control here, the rest as the genre writes it.
class CHrbGenreCard : public CHrbModuleFormView
{
    Q_OBJECT

public:
    explicit CHrbGenreCard(int dialogId);
    ~CHrbGenreCard() override;

    // An empty (new) card.
    virtual void ClearCard();
    // The text of field k (1-based) as the record stores it.
    virtual QString GetCardFieldText(int field) const;
    // Puts the record's texts (field 1 first) on the card. A selected record
    // comes from the data file; pasted texts as they were copied.
    enum class Source { Select, Paste };
    virtual void SetCardFieldTexts(const QStringList &texts, Source source);

    const QList<QComboBox *> &PersonCombos() const { return m_personCombos; }
    // Shows exactly text in an editable combo (never a list entry that only
    // begins with it).
    static void SetComboText(QComboBox *combo, const QString &text);
    static QString PlainText(const QWidget *edit);

    static constexpr unsigned int kCardColor = 0xDFFCFF; // RGB(255,252,223)

    // The INI file whose ResultSet section says how search results are
    // written into the card (the engine sets it at start-up).
    void SetIniFile(const QString &path) { m_iniFile = path; }

    // How a search's result goes into the card fields: WriteMode 2 fills the
    // empty fields, 3 overwrites them, any other value changes nothing; an
    // empty value never goes in. Returns whether a field changed.
    struct Found
    {
        QWidget *field;
        QString value;
    };
    static bool WriteFound(int writeMode, const QList<Found> &found);
    static void SetFieldText(QWidget *field, const QString &text);
    // A registered message to the main window (none in a test without one).
    static void SendToMainWindow(const char *message, std::intptr_t lParam = 0);

    // Whether the user changed any date control of the card (typed, chose
    // or clicked in it) since the flags were last cleared; and whether the
    // control holding date field k was changed (none when the card does not
    // know which control holds it).
    bool DatesTouched() const { return !m_touchedDates.isEmpty(); }
    std::optional<bool> DateTouched(int field) const;
    void ClearDatesTouched() { m_touchedDates.clear(); }

    // The edit that has the focus is given the rule it would get on being
    // left: a write must store what leaving would have shown, also when the
    // save button never took the focus.
    void ApplyLeaveRule();

protected:
    QLabel *AddStatic(int id, const QString &text);
    QLineEdit *AddEdit(int id, bool alignRight);
    QPlainTextEdit *AddMemo(int id);
    QComboBox *AddCombo(int id, const QStringList &items, bool person);
    QPushButton *AddButton(int id, const QString &caption);
    // A cleared card scrolls back to its top.
    void ScrollToTopOnClear() { m_scrollsToTop = true; }
    // A date control (created, shown with the card) under that ID.
    template<typename Control> Control *AddDateControl(int id)
    {
        auto *control = new Control(widget());
        control->Create(widget());
        AdoptDateControl(control, id);
        return control;
    }
    // Money edits: the grouping commas go while the edit has the focus and
    // come back when it leaves, for values the data file can hold.
    void SetMoneyEdit(QLineEdit *edit);
    // The card's search buttons: the postal code or address, and the
    // telephone number, looked up in the dictionaries; the focus goes to
    // focusAfter at the end.
    void SearchPostalCode(QLineEdit *postNo, QWidget *address, QWidget *focusAfter);
    // With fillNumber, the number found replaces the typed one also when
    // only empty fields are filled.
    void SearchTelephone(
        QLineEdit *tel, QWidget *address, QWidget *name, QWidget *focusAfter, bool fillNumber = false);
    // A card's search button (℡ or 〒); strongFocus: it also takes the
    // focus when clicked.
    QToolButton *AddSearchButton(int id, const QString &text, bool strongFocus = false);
    // A contact block (see HrbContactIds): 電話番号 with ℡, 郵便番号 with 〒,
    // and 住所, bound to the fields from firstField on, its search buttons
    // made as button says; ConnectSearches wires them.
    enum class SearchButton {
        Tool,
        ToolStrongFocus, // also takes the focus when clicked
        Push,
    };
    struct Contact
    {
        QLineEdit *tel;
        QAbstractButton *telSearch;
        QLineEdit *post;
        QAbstractButton *postSearch;
        QLineEdit *address;
    };
    Contact AddContact(const HrbContactIds &ids, int firstField, SearchButton button);
    // The contact's two searches: the telephone search names the party in
    // name; after a search the focus goes to the button used (or stays
    // where the search left it).
    void ConnectSearches(
        const Contact &contact, QWidget *name, bool focusStays = false, bool fillNumber = false);
    // Rewrites an edit's text when it loses the focus.
    void SetKillFocusRule(QLineEdit *edit, std::function<QString(const QString &)> rule);
    // An edit for whole numbers: a text with a decimal point stays as typed
    // when the edit is entered or left, for the check to refuse (cutting it
    // would store a number the user never typed).
    void SetWholeNumber(QLineEdit *edit);
    bool KeptAsTyped(const QObject *edit) const;
    void FinishCard(const st_Layout_Infomation *table);

    // Field k of the record is the text of control (an edit, combo or memo).
    void BindField(int field, QWidget *control, HrbFieldFormat format = {});
    // The date and the display choice of a date control are two fields; a
    // new card shows today, and a date that cannot be read does as the rule says.
    void BindDate(int dateField, int divisionField, CHrbCalNorm *control, HrbDateRule rule = {});
    // The same with a notify check, a third field: on for a new card.
    void BindDate(
        int dateField, int divisionField, int notifyField, CHrbCalNormNotify *control, HrbDateRule rule = {});

    // A recurring date with notify is five fields from first: the display
    // choice, the date, the base date of the interval, the interval and the
    // notify. A new card shows today; a selected date that cannot be read
    // shows today, a pasted one changes nothing. The base date goes in as the
    // date when it cannot be read, and is stored as noBase says when the
    // control has none.
    enum class NoBase { AsIs, TheDate, Today };
    void BindRecurring(int first, CHrbCalRegNotify *control, NoBase noBase);

public:
    // The same, for the descriptions of cards.
    using RecurringBase = NoBase;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

    // The date control that holds date field k, for a genre whose card
    // handles some of its dates itself.
    virtual QWidget *DateControlOf(int field) const;

    // For a genre's own search handling: the search messages and the
    // ResultSet WriteMode the card's INI file gives.
    void ShowSearchMessage(const QString &text);
    int WriteMode() const;

private:
    void AdoptDateControl(QWidget *control, int id);
    void Enter(QLineEdit *edit);
    void Leave(QLineEdit *edit);
    QString MemoText(const QPlainTextEdit *memo) const;

    struct BoundField
    {
        QWidget *control;
        HrbFieldFormat format;
    };
    struct BoundDate
    {
        int dateField;
        int divisionField;
        int notifyField; // 0: none
        CHrbCalNorm *plain;
        CHrbCalNormNotify *withNotify;
        HrbDateRule rule;

        bool Holds(int field) const
        {
            return field == dateField || field == divisionField || (notifyField && field == notifyField);
        }
        void Get(int &division, int &year, int &month, int &day, int &notify) const;
        void Set(int division, const QDate &date, int notify) const;
        QWidget *Control() const;
    };

    QList<QComboBox *> m_personCombos;
    QList<QLineEdit *> m_moneyEdits;
    QList<QLineEdit *> m_wholeNumbers;
    QString m_iniFile;
    QList<QPair<QLineEdit *, std::function<QString(const QString &)>>> m_rules;
    QMap<int, BoundField> m_fields;
    QList<BoundDate> m_dates;
    struct BoundRecurring
    {
        int first;
        CHrbCalRegNotify *control;
        NoBase noBase;
    };
    QList<BoundRecurring> m_recurrings;
    QSet<const QWidget *> m_touchedDates;
    // The display choice of a record's date shown as none.
    QHash<const QWidget *, int> m_noDateDivisions;
    // A memo's text as the record held it, and as the memo then showed it.
    struct MemoAsPut
    {
        QString stored;
        QString shown;
    };
    QHash<const QPlainTextEdit *, MemoAsPut> m_memosAsPut;
    bool m_scrollsToTop = false;
};
