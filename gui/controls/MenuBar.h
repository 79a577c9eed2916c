#pragma once

#include "gui/controls/BarIDs.h"
#include "platform/winmsg/Messages.h"

#include <QColor>
#include <QList>
#include <QPixmap>
#include <QWidget>

#include <cstddef>
#include <initializer_list>
#include <utility>

class QAbstractButton;

// The tool bar across the top of the main window: large picture buttons for
// the program's commands and the logo at the right end. A button press comes
// out of OnCommand with the button's registered number; the bar passes it to
// its owner (command), which compares it with st_HrbMenuBarIDs and
// ID_APP_EXIT.
class CHrbMenuBar : public QWidget
{
    Q_OBJECT
public:
    explicit CHrbMenuBar(QWidget *parent = nullptr);
    ~CHrbMenuBar() override;

    void GetBarIDs(st_HrbMenuBarIDs &ids) const { ids = m_BarIDs; }
    void SetHeight(int height);
    int GetHeight() const { return m_nHeight; }
    void SetSeparator(int nGap, bool bLeft);
    // Leaves the button out (false) when its pictures cannot be loaded.
    bool AddBitmapButton(unsigned int nID, const QString &tip, unsigned int nUp, unsigned int nDown,
        unsigned int nFocus, unsigned int nDisabled, bool bLeft);
    void AddButton(QAbstractButton *button, const QString &tip, bool bLeft);
    void RemoveButtons();
    QAbstractButton *FindButton(unsigned int nID) const;
    int LeftEdge() const { return m_xLeft; }

    // The frame gives the bar its full width and the bar's height.
    virtual QSize CalcFixedLayout(bool stretch, bool horizontal) const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    QColor BarBackColor() const { return m_crBarBack; }

    // A bar's command: the field of its record and the message name.
    template<typename IDs> using Command = std::pair<unsigned int IDs::*, const char *>;

Q_SIGNALS:
    // A command the bar does not handle itself, for its owner.
    void command(hrb::WParam wParam, hrb::LParam lParam);

protected:
    struct EditBarTag
    { };
    // The edit bar builds its own buttons and no logo.
    CHrbMenuBar(QWidget *parent, EditBarTag);

    // Registers the commands in the table's order into their fields of ids.
    template<typename IDs, std::size_t N>
    static void RegisterCommands(IDs &ids, const Command<IDs> (&commands)[N])
    {
        for (const auto &[field, name] : commands)
            ids.*field = hrb::registerMessage(QString::fromLatin1(name));
    }

    // A picture button of a bar: its command, tool tip (UTF-8), up and down
    // pictures, and the gap left before it (0 for none).
    struct PictureButton
    {
        unsigned int id;
        const char *tip;
        unsigned int up;
        unsigned int down;
        int gapBefore = 0;
    };
    // Adds the buttons from the left, in order.
    void AddPictureButtons(std::initializer_list<PictureButton> buttons);

    virtual hrb::LResult OnCommand(hrb::WParam wParam, hrb::LParam lParam);
    void paintEvent(QPaintEvent *event) override;

    int m_nMargin = 2;
    int m_nHeight = 0;
    int m_xLeft = 0;
    int m_xRight = 0;
    QList<QAbstractButton *> m_arrRightButtons;
    QList<QAbstractButton *> m_arrLeftButtons;
    QColor m_crBarBack;

private:
    st_HrbMenuBarIDs m_BarIDs;
    QPixmap m_hLogo;
};
