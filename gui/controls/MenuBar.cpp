/*
 * Builds the main tool bar: each command name in kCommands is registered as a message number into
 * a field of the bar's ID record, picture buttons are added from the left, and the background
 * colour and logo are read. Buttons are placed by hand: m_xLeft grows from the left edge and
 * m_xRight from the right, and the height grows to the tallest button plus both margins. A click
 * passes the button's number and its pointer to OnCommand, which emits command for the owner.
 */
#include "gui/controls/MenuBar.h"

#include "gui/controls/BitmapButton.h"
#include "gui/controls/IniColor.h"
#include "platform/core/ProgramFolder.h"

#include <QPainter>

namespace {

const QColor kDefaultBarBack(241, 241, 241);

const CHrbMenuBar::Command<st_HrbMenuBarIDs> kCommands[] = {
    {&st_HrbMenuBarIDs::nCalendarID, "HRB_ID_CALENDAR"},
    {&st_HrbMenuBarIDs::nBackupID, "HRB_ID_BACKUP"},
    {&st_HrbMenuBarIDs::nRestoreID, "HRB_ID_RESTORE"},
    {&st_HrbMenuBarIDs::nPrintID, "HRB_ID_PRINT"},
    {&st_HrbMenuBarIDs::nSetupID, "HRB_ID_SETUP"},
    {&st_HrbMenuBarIDs::nExampleID, "HRB_ID_EXAMPLE"},
    {&st_HrbMenuBarIDs::nHelpID, "HRB_ID_HELP"},
    {&st_HrbMenuBarIDs::nProfitLostID, "HRB_ID_PROFITLOST"},
};

} // namespace

CHrbMenuBar::CHrbMenuBar(QWidget *parent, EditBarTag)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

CHrbMenuBar::CHrbMenuBar(QWidget *parent)
    : CHrbMenuBar(parent, EditBarTag {})
{
    // Profit and loss is registered last; the record keeps field order.
    RegisterCommands(m_BarIDs, kCommands);
    const st_HrbMenuBarIDs &ids = m_BarIDs;
    // The numbers are the up and down pictures; a trailing 2 leaves a 2 px gap before that button.
    AddPictureButtons({
        {ids.nCalendarID, "カレンダーウィンドウの表示／非表示を切り替えます。", 20056, 20058},
        {ids.nBackupID, "ドミバ(ファイル)のコピー(控え)を作成します。", 20010, 20011, 2},
        {ids.nRestoreID, "バックアップされているドミバ(ファイル)を開きます。", 20013, 20012},
        {ids.nPrintID, "一覧表または年表を印刷します。", 20004, 20005},
        {ids.nSetupID, "バックアップファイル、パスワード、およびジャンルの表示／非表示を設定します。", 20000,
            20001, 2},
        {ids.nProfitLostID, "簡易損益を表示します。", 20053, 20054, 2},
        {ids.nExampleID, "選択されているジャンルの各項目についての説明や、入力例などが表示されます。", 20008,
            20009, 2},
        {ids.nHelpID, "ドミバのヘルプが表示されます。", 20007, 20006},
        {ID_APP_EXIT, "ドミバを終了します。", 20003, 20002, 2},
    });

    m_crBarBack = ReadIniColor(QStringLiteral("ToolBarBGColor"), kDefaultBarBack);
    // Beside the program, like every other file it reads.
    m_hLogo = QPixmap(hrb::programPath(QStringLiteral("HrbMenuLogo.bmp")));
}

CHrbMenuBar::~CHrbMenuBar() = default;

void CHrbMenuBar::AddPictureButtons(std::initializer_list<PictureButton> buttons)
{
    for (const PictureButton &b : buttons) {
        if (b.gapBefore)
            SetSeparator(b.gapBefore, true);
        // Focus and disabled pictures are 0; when a button's pictures fail to load, m_xLeft does
        // not advance and the next button takes its place.
        AddBitmapButton(b.id, QString::fromUtf8(b.tip), b.up, b.down, 0, 0, true);
    }
}

void CHrbMenuBar::SetHeight(int height)
{
    m_nHeight = height;
    setFixedHeight(height);
    updateGeometry();
    update();
}

void CHrbMenuBar::SetSeparator(int nGap, bool bLeft)
{
    (bLeft ? m_xLeft : m_xRight) += nGap;
    update();
}

bool CHrbMenuBar::AddBitmapButton(unsigned int nID, const QString &tip, unsigned int nUp, unsigned int nDown,
    unsigned int nFocus, unsigned int nDisabled, bool bLeft)
{
    auto *button = new CHrbBitmapButton(this);
    if (!button->LoadBitmaps(nUp, nDown, nFocus, nDisabled)) {
        delete button;
        return false;
    }
    // FindButton reads this property back to match a command number.
    button->setProperty("hrbCommandId", nID);
    button->SizeToContent();
    connect(button, &QAbstractButton::clicked, this,
        [this, button, nID] { OnCommand(nID, reinterpret_cast<hrb::LParam>(button)); });
    AddButton(button, tip, bLeft);
    return true;
}

void CHrbMenuBar::AddButton(QAbstractButton *button, const QString &tip, bool bLeft)
{
    if (!button)
        return;
    if (button->parentWidget() != this)
        button->setParent(this);
    (bLeft ? m_arrLeftButtons : m_arrRightButtons).append(button);
    // A null tip keeps any existing tool tip; an empty but non-null one clears it.
    if (!tip.isNull())
        button->setToolTip(tip);
    const QSize size = button->size();
    // The height only grows: a 36 px button with 2 px margins makes the bar 40 px high.
    if (size.height() + 2 * m_nMargin > m_nHeight)
        SetHeight(size.height() + 2 * m_nMargin);
    if (bLeft) {
        button->move(m_xLeft, m_nMargin);
        m_xLeft += size.width();
    } else {
        m_xRight += size.width();
        button->move(width() - m_xRight, m_nMargin);
    }
    button->show();
}

void CHrbMenuBar::RemoveButtons()
{
    for (QList<QAbstractButton *> *buttons : {&m_arrLeftButtons, &m_arrRightButtons}) {
        qDeleteAll(*buttons);
        buttons->clear();
    }
}

QAbstractButton *CHrbMenuBar::FindButton(unsigned int nID) const
{
    for (const QList<QAbstractButton *> *buttons : {&m_arrLeftButtons, &m_arrRightButtons}) {
        for (QAbstractButton *button : *buttons) {
            // The first match wins, left buttons before right.
            if (button->property("hrbCommandId").toUInt() == nID)
                return button;
        }
    }
    return nullptr;
}

QSize CHrbMenuBar::CalcFixedLayout(bool, bool) const
{
    return QSize(32767, m_nHeight);
}

QSize CHrbMenuBar::sizeHint() const
{
    // The preferred width is just the space both button rows use.
    return QSize(m_xLeft + m_xRight, m_nHeight);
}

QSize CHrbMenuBar::minimumSizeHint() const
{
    return QSize(0, m_nHeight);
}

hrb::LResult CHrbMenuBar::OnCommand(hrb::WParam wParam, hrb::LParam lParam)
{
    Q_EMIT command(wParam, lParam);
    return 1;
}

void CHrbMenuBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_crBarBack);
    if (m_hLogo.isNull())
        return;

    // The logo sits at the right end, centred vertically; a narrow area shows
    // the picture's right part.
    const int bmWidth = m_hLogo.width();
    const int bmHeight = m_hLogo.height();
    int left = m_xLeft;
    const int right = width();
    int top = 0;
    int bottom = height();
    if (right - left > bmWidth)
        left = right - bmWidth;
    if (bottom - top > bmHeight) {
        top = height() / 2 - bmHeight / 2;
        bottom = top + bmHeight;
    }
    const int areaWidth = right - left;
    const int areaHeight = bottom - top;
    // Buttons reaching the right edge leave no room, and no logo is drawn.
    if (areaWidth <= 0 || areaHeight <= 0)
        return;
    painter.drawPixmap(QPoint(left, top), m_hLogo,
        QRect(bmWidth - areaWidth, bmHeight / 2 - areaHeight / 2, areaWidth, areaHeight));
}
