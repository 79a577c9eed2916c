#pragma once

#include "genre/framework/layout/ModuleFormView.h"

#include <QList>
#include <QStringList>

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

// The card of a genre on top of the card view: the light-yellow card colour,
// builders for its controls (each with its control ID), person combos filled
// by the engine, edits with a rule applied when they lose the focus, and the
// transfer of the genre's field texts to and from the controls, which the
// genre writes.
class CHrbGenreCard : public CHrbModuleFormView
{
    Q_OBJECT

public:
    explicit CHrbGenreCard(int dialogId);
    ~CHrbGenreCard() override;

    // An empty (new) card.
    virtual void ClearCard() = 0;
    // The text of field k (1-based) as the record stores it.
    virtual QString GetCardFieldText(int field) const = 0;
    // Puts the record's texts (field 1 first) on the card. A selected record
    // comes from the data file; pasted texts as they were copied.
    enum class Source { Select, Paste };
    virtual void SetCardFieldTexts(const QStringList &texts, Source source) = 0;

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

    // Whether the user changed any date control of the card (typed, chose
    // or clicked in it) since the flag was last cleared.
    bool DatesTouched() const { return m_datesTouched; }
    void ClearDatesTouched() { m_datesTouched = false; }

protected:
    QLabel *AddStatic(int id, const QString &text);
    QLineEdit *AddEdit(int id, bool alignRight);
    QPlainTextEdit *AddMemo(int id);
    QComboBox *AddCombo(int id, const QStringList &items, bool person);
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
    void SearchTelephone(QLineEdit *tel, QWidget *address, QWidget *name, QWidget *focusAfter);
    // Rewrites an edit's text when it loses the focus.
    void SetKillFocusRule(QLineEdit *edit, std::function<QString(const QString &)> rule);
    void FinishCard(const st_Layout_Infomation *table);

    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

    // For a genre's own search handling: the search messages and the
    // ResultSet WriteMode the card's INI file gives.
    void ShowSearchMessage(const QString &text);
    int WriteMode() const;

private:
    void AdoptDateControl(QWidget *control, int id);

    QList<QComboBox *> m_personCombos;
    QList<QLineEdit *> m_moneyEdits;
    QString m_iniFile;
    QList<QPair<QLineEdit *, std::function<QString(const QString &)>>> m_rules;
    bool m_datesTouched = false;
};
