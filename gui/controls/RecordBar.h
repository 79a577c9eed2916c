#pragma once

#include "platform/winmsg/Messages.h"

#include <QScrollBar>
#include <QWidget>

class CHrbBitmapButton;

// The record position shown in the status pane beside the record bar:
// "%5d/%5d" (current index + 1, count), or "  *  /%5d " (count) on a new card
// (index -1) or an empty genre.
QString FormatRecordStatus(int currentIndex, int count);

// The record navigator: a horizontal scroll bar between a first-record and a
// last-record button. Every move, the user's or a button's, is sent to the
// main window as a command (scroll number, new position).
class CHrbRecordBar final : public QWidget
{
public:
    // The scroll codes of a horizontal scroll bar.
    enum ScrollCode {
        SB_LINELEFT,
        SB_LINERIGHT,
        SB_PAGELEFT,
        SB_PAGERIGHT,
        SB_THUMBPOSITION,
        SB_THUMBTRACK,
        SB_LEFT,
        SB_RIGHT,
        SB_ENDSCROLL
    };

    explicit CHrbRecordBar(QWidget *parent = nullptr);
    ~CHrbRecordBar() override;

    // Builds the scroll bar and the buttons (the bar stays hidden); false when
    // a button's pictures are missing.
    bool Create(const QRect &rect, QWidget *pParent, unsigned int nScrollID, unsigned int nFirstID,
        unsigned int nFinishID);
    bool IsCreated() const { return m_bCreated; }

    void SetScrollRange(int nMin, int nMax, bool bRedraw = true);
    int SetScrollPos(int nPos, bool bRedraw = true);
    int GetScrollPos() const;

    // A scroll request from the scroll bar (fromScrollBar) or from elsewhere.
    void OnHScroll(ScrollCode code, int nPos, bool fromScrollBar);
    bool OnCommand(hrb::WParam wParam);

    QScrollBar *scrollBar() const { return m_scrollBar; }
    CHrbBitmapButton *firstButton() const { return m_btnFirst; }
    CHrbBitmapButton *finishButton() const { return m_btnFinish; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void showChildren(bool show);
    void destroyChildren();

    QScrollBar *m_scrollBar = nullptr;
    bool m_bCreated = false;
    unsigned int m_nScrollID = 0;
    unsigned int m_nFirstID = 0;
    unsigned int m_nFinishID = 0;
    CHrbBitmapButton *m_btnFirst = nullptr;
    CHrbBitmapButton *m_btnFinish = nullptr;
};
