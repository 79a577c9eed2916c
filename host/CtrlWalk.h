#pragma once

#include "host/GenreModuleAbi.h"
#include "platform/ui/CardDateSource.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

class QKeyEvent;
class QWidget;

// One listed control of the card: the table entry it answers to and the
// widget found for it. A control is known by its widget, so two date
// controls that reuse the same inner IDs never stand for each other.
struct CCtrlWalkItem
{
    int entry = -1; // index into the walker's table copy
    QPointer<QWidget> control; // the control (a combo box itself, not its edit field)
    QPointer<QWidget> container; // the card, or the child dialog for CW_CHILDDLG
};

// Gives a genre card the same keyboard behaviour, input modes and input
// checks, driven by the control table the module hands out. It watches the
// listed controls with an event filter and their change signals, keeps the
// card's changed mark, and checks a control when the focus leaves it.
//
// One thread (the GUI thread). The walker never owns the card or its
// controls; it forgets a control that is destroyed.
class CCtrlWalk final : public QObject
{
    Q_OBJECT
public:
    explicit CCtrlWalk(QObject *parent = nullptr);
    ~CCtrlWalk() override;

    // Copies the entries up to the one with control ID 0.
    void SetCtrlTable(const st_CtrlWalk_Infomation *table);
    void ClearCtrlTable();
    const QList<st_CtrlWalk_Infomation> &CtrlTable() const { return m_table; }

    // Finds the listed controls on card and gives the focus to entry 0's.
    bool Attach(unsigned int firstId, QWidget *card);
    // answer: IDYES when the card is still marked changed, else IDNO.
    bool Detach(int *answer);
    bool QuerySave(int *answer) const;
    bool IsAttached() const { return !m_card.isNull(); }

    // Checks the control the walker holds (the one being left); false after
    // the message was shown and the focus put back. Passes when the card is
    // unchanged or another check is showing its message.
    bool CheckValue();
    // Checks every listed control in table order and stops at the first
    // failure with its message; run before a card is written.
    bool CheckAll();

    void MoveFocus(bool backwards);
    // Scrolls the card (a QAbstractScrollArea) so that control is in view.
    void EnsureVisible(QWidget *card, QWidget *control);

    void SetChanged() { m_bChanged = true; }
    void ClearChanged() { m_bChanged = false; }
    bool IsChanged() const { return m_bChanged; }

    // The control the walker holds, and its entry (-1 when detached).
    QWidget *CurrentControl() const;
    int CurrentEntry() const { return m_current; }

    // The date of a date group as the walker checks it.
    CHrbCardDateSource::Value GroupDate(int group) const;

    // The number the walker answers HRB_DIPOSIT_CHKBTNCHANGE with.
    static unsigned int DepositCheckMessageID();
    // A card control that is a HRB_DIPOSIT_CHKBTNCHANGE (or HRB2_DATA_NOTIFY)
    // receiver calls this: marks the card changed.
    void OnWindowMessage(unsigned int message);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *findControl(int entry, QWidget **container = nullptr) const;
    QWidget *editField(QWidget *control) const;
    int itemOf(const QObject *object) const;
    void watch(CCtrlWalkItem &item);
    void unwatch(CCtrlWalkItem &item);
    void applyInputMode(int entry);
    void enterControl(int item);
    void onTextChanged(int item);
    bool handleKey(QWidget *control, QKeyEvent *event);
    bool checkItem(int item);
    bool checkEntry(int item, int entry);
    bool fail(int item, const QString &text, bool calendarTwice = false);
    QString controlText(const QWidget *control) const;
    void setControlText(QWidget *control, const QString &text);
    void selectAll(QWidget *control);
    QString labelText(int item, int labelId) const;
    std::optional<CHrbCardDateSource::Value> readPartsDate(int group) const;

    QList<st_CtrlWalk_Infomation> m_table;
    QList<CCtrlWalkItem> m_items; // one per table entry, in table order
    bool m_bChanged = false;
    QString m_strSaved; // the last accepted text of the current control
    QPointer<QWidget> m_card;
    int m_current = -1; // item (= entry) the walker holds
};
