#pragma once

#include "datectrl/HrbEra.h"
#include "platform/ui/CardDateSource.h"

#include <QList>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;

namespace hrb {
enum class MsgIcon;
}

// What every date control shares: the era list filled from the era table,
// the year/month/day edits, the conversion between western and era years,
// the era switch, focus and key handling, the change report to the main
// window and the light-yellow background. The controls with the system's
// class names are thin classes on top of this one.
//
// A control is constructed without a window; Create builds its fields as a
// child of the given parent (hidden, like a child dialog before the owner
// shows it). Inner fields carry the system's control IDs, scoped to the
// control (hrb::controlById). The plain controls differ only in their
// Layout; the recurring ones build their own fields.
class DateControlBase : public QWidget, public CHrbCardDateSource
{
    Q_OBJECT
    Q_INTERFACES(CHrbCardDateSource)
public:
    // What a plain control shows: its size in dialog units, the month and
    // day edits or a text after a lone year, and the "通知設定" box.
    struct Layout
    {
        int widthDu = 113;
        int heightDu = 15;
        bool monthAndDay = true;
        QString yearText;
        bool notify = false;
    };

    ~DateControlBase() override;

    // Create(parent) is the working form; the long form keeps the shape the
    // owners know and, like it, uses the parent only.
    virtual bool Create(QWidget *parent);
    bool Create(const QString &className, const QString &windowName, unsigned style, const QRect &rect,
        QWidget *parent, unsigned id, void *context = nullptr);

    // Where Shift+Tab out of the first field and Tab/Enter out of the last
    // field go; nullptr means nowhere.
    void SetParentCtrl(QWidget *previous, QWidget *next);
    void EnableMainWindow(bool enable);
    // Tells the main window that a date entry was wrong (HRB_DATE_ERROR_MESSAGE).
    void SendErrorMessage();
    // Enables or disables every field of the control.
    void UseControl(bool enable);
    // Focuses the first field, or with first false the last one.
    void SetFocusCalCtrl(bool first);

    QComboBox *eraList() const { return m_eraList; }
    QLineEdit *yearEdit() const { return m_yearEdit; }
    QLineEdit *monthEdit() const { return m_monthEdit; }
    QLineEdit *dayEdit() const { return m_dayEdit; }
    QCheckBox *notifyCheck() const { return m_notifyCheck; }
    const EraTable &eraTable() const { return m_eras; }
    bool hasBackground() const { return m_background; }

    // The date shown, for the card's input checks: none when the fields are
    // empty or "なし" is chosen, invalid when a part is wrong.
    Value cardDate() const override;

protected:
    explicit DateControlBase(QWidget *parent);
    DateControlBase(QWidget *parent, Layout layout);

    // Building, positions in dialog units of the control's font.
    void createFrame(QWidget *parent, int widthDu, int heightDu);
    void addDateFields(bool withMonthAndDay, int labelId = -1);
    QLabel *addLabel(int id, const QString &text, const QRect &du);
    // The box's clicks set m_notify and are reported as a change.
    QCheckBox *addNotifyCheck(const QRect &du);
    QPushButton *addButton(int id, const QString &text, const QRect &du);
    void placeDu(QWidget *widget, int id, const QRect &du);
    // Reads the era file and lists its named rows after leadingRows; each
    // list entry keeps the number of its row, so unnamed rows shift nothing.
    void fillEraList(const EraTable &leadingRows = {});
    void watchField(QWidget *field, bool tabStop = true);
    void finishCreate();

    // Year conversion: div 0 turns a western year into an era year (and
    // selects that era; with a month and day the era holding that day), div 1
    // an era year of the entry m_oldSel into a western year. Without display
    // nothing on screen changes.
    bool chgYear(int input, int div, bool display, int *out = nullptr, int month = 0, int day = 0);
    // The user's choice in the era list (mouse or keyboard, one path).
    virtual void onEraActivated(int entry);
    void eraSwitch(int entry);
    int rowOfEntry(int entry) const;
    int entryOfRow(int row) const;
    virtual int westernEntry() const { return 0; }
    virtual int westernEntryForDisplay() const { return westernEntry(); }
    bool isWesternEntry(int entry) const;

    // The shown value: era flag and western year from the list and the year
    // edit (stored as well).
    void readEraAndYear(int &eraFlag, int &year);
    // The same with the month and day.
    void readValue(int &eraFlag, int &year, int &month, int &day);
    // Takes a value the owner sets (year western); the caller shows it.
    void takeValue(int eraFlag, int year, int month, int day);
    void showNotify(int notify);
    void showValue();
    void showToday();
    // The western year in the notation eraFlag asks for, the era chosen by
    // the month and day held; western when no era holds it.
    void showYear(int year, int eraFlag);
    void clearDate();
    void setYearText(int year);
    static void setNumber(QLineEdit *edit, int value);

    // The date check of the calendar control and the pop-up: 0 when the
    // shown date is good, else 1 and the field to blame (or nullptr).
    bool dateIsWellFormed(QWidget **blame) const;

    void dateErrorBox(const QString &text, QWidget *owner, hrb::MsgIcon icon, bool disableMain = true);
    QWidget *eraMessageOwner();

    void reportChange();

    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    virtual bool handleKey(QWidget *field, QKeyEvent *event);
    static bool isBackwardKey(const QKeyEvent *event);
    virtual void fieldFocusIn(QWidget *field);
    virtual void fieldFocusOut(QWidget *field);
    virtual void fieldTextChanged(QLineEdit *edit);
    virtual QWidget *firstField() const;
    virtual QWidget *lastField() const;
    void focusStep(QWidget *from, bool forward);
    static void focusOuter(QWidget *target, bool forward);

    void setBackground(bool on);
    const Layout &controlLayout() const { return m_layout; }

    EraTable m_eras;
    QComboBox *m_eraList = nullptr;
    QLineEdit *m_yearEdit = nullptr;
    QLineEdit *m_monthEdit = nullptr;
    QLineEdit *m_dayEdit = nullptr;
    QCheckBox *m_notifyCheck = nullptr;
    QList<QWidget *> m_tabStops;

    int m_focusedField = 0;
    bool m_westernDisplay = true;
    int m_oldSel = 0;
    QPointer<QWidget> m_previous;
    QPointer<QWidget> m_next;
    int m_eraFlag = 1;
    int m_year = 0;
    int m_month = 0;
    int m_day = 0;
    int m_notify = 0;
    bool m_setDataFlg = false;

    // What the classes do differently.
    bool m_selectOnFocus = true; // select an edit's text when it gets the focus
    bool m_reportsChanges = true; // HRB2_DATE_CHANGE on every change
    bool m_eraMessages = true; // era conversion failures show a message
    bool m_eraOwnerIsSelf = false; // message boxes owned by the control, not its parent
    bool m_digitsOnly = true; // date fields refuse anything but ASCII digits

private:
    Layout m_layout;
    QPointer<QWidget> m_constructParent;
    bool m_created = false;
    bool m_background = false;
};
