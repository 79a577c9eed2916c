/*
 * Places an edit box over one grid cell and shows it at once, hands its text to the grid's
 * NotifyProc when the edit ends, and closes. Enter and Escape take effect on release: the release
 * commits or cancels through EditEnd. Losing the focus commits too. A refused text stays in the
 * box for correction. While text is typed, the grid hears of each change and the box grows to fit
 * its lines.
 */
#include "gui/grids/CGridEdit.h"

#include "gui/grids/CGridCtrl.h"
#include "platform/winmsg/WindowCommand.h"
#include "platform/msgbox/MessageBox.h"
#include "platform/ui/InputMode.h"
#include "platform/winmsg/Messages.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScopedValueRollback>
#include <QTextBlock>

CGridEdit::CGridEdit(CGridCtrl *pParent, const QRect &rect, UINT nID, const QString &strInit, int col,
    int row, const QKeyEvent *startKey, bool bMultiLine, UINT nLimit)
    : QPlainTextEdit(pParent)
    , m_grid(pParent)
    , m_bMultiLine(bMultiLine)
    , m_nID(nID)
    , m_nRow(row)
    , m_nColumn(col)
    , m_rcCell(rect.normalized())
{
    // Only the grid's NotifyProc result decides whether a length is refused; this editor counts
    // nothing itself.
    Q_UNUSED(nLimit) // the date grid checks its lengths when the edit is committed
    setProperty("hrbEditorId", int(nID));
    setAttribute(Qt::WA_DeleteOnClose);
    setFrameShape(QFrame::Box);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setTabChangesFocus(true);
    document()->setDocumentMargin(1);
    m_bEditing = true;
    // Column 0 opens with the input method closed, and the other columns open it.
    hrb::setInputMode(this, col == 0 ? hrb::InputMode::Closed : hrb::InputMode::OpenNative);
    setFont(pParent->gridFont());
    if (!startKey) {
        QString text = strInit;
        // The cells keep lines as CRLF, and the document uses single newlines. EditEnd turns them
        // back into CRLF.
        setPlainText(text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    }
    m_nGridChangeID = hrb::registerMessage(QStringLiteral("HRB_GRID_CHANGE"));
    m_nGridErrorID = hrb::registerMessage(QStringLiteral("HRB_GRID_ERROR"));
    m_nMemoErrorID = hrb::registerMessage(QStringLiteral("HRB_MEMO_ERROR"));
    m_nMemoErrorSetID = hrb::registerMessage(QStringLiteral("HRB_MEMO_ERROR_SET"));
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        hrb::sendWindowCommand(m_grid, m_nGridChangeID, 0);
        // Each change grows the box again, so the added lines and width stay visible.
        AdjustRect();
    });
    setGeometry(m_rcCell);
    AdjustRect();
    show();
    setFocus();
    if (startKey) {
        // The key that started the edit is sent again as a fresh press, so it becomes the first
        // input of the empty editor.
        QKeyEvent first(QEvent::KeyPress, startKey->key(), startKey->modifiers(), startKey->text());
        QCoreApplication::sendEvent(this, &first);
    } else if (!strInit.isEmpty()) {
        moveCursor(QTextCursor::End);
    }
}

void CGridEdit::EditEnd(bool bCommit)
{
    if (m_ending)
        return;
    // Showing a message moves the focus, and focusOutEvent would then call EditEnd a second time.
    // The guard stops that until this call returns.
    const QScopedValueRollback<bool> guard(m_ending, true);
    m_bError = false;
    if (bCommit) {
        NOTIFYCELL cell { toPlainText().replace(u'\n', QStringLiteral("\r\n")), m_nColumn, m_nRow };
        const int result = m_grid->NotifyProc(m_nID, &cell);
        // 1 and 2 are the refusals the grid gives for its two length limits. Each gets its own
        // message. The editor stays open, gets the focus back and keeps its text.
        if (result == 1 || result == 2) {
            m_bError = true;
            hrb::messageBox(m_grid,
                result == 1 ? QStringLiteral("25文字以下で入力してください。")
                            : QStringLiteral("1024文字以下で入力してください。"),
                hrb::MsgButtons::Ok, hrb::MsgIcon::Information, QStringLiteral("ドミバ"));
            if (result == 2)
                hrb::MainWindow::sendCommand(m_nGridErrorID, 0);
            setFocus();
            return;
        }
    }
    if (m_bEditing) {
        hrb::setInputMode(this, hrb::InputMode::Closed);
        m_bEditing = false;
        setProperty("hrbClosing", true);
        hide();
        m_grid->setFocus();
        m_grid->update();
        // With WA_DeleteOnClose set, close() deletes the editor, so nothing may use it after this
        // call.
        close();
    }
}

void CGridEdit::AdjustRect()
{
    const QFontMetrics fm(font());
    int widest = 0;
    int lines = 0;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        // Only the first 255 characters of a line count toward the width.
        widest = std::max(widest, fm.horizontalAdvance(block.text().left(255)));
        ++lines;
    }
    lines = std::max(lines, 1);
    const QRect parent = m_grid->rect();
    const int neededWidth = widest + 2 * int(document()->documentMargin()) + 2 * frameWidth() + 8;
    const int neededHeight = fm.height() * lines + 4;
    QRect r = m_rcCell;
    // Example: a cell 100 wide, a widest line of 150, margin 1 and frame 1 need 150+2+2+8 = 162.
    // The right edge moves to left+162, but no further than the grid's right edge.
    if (r.width() < neededWidth)
        r.setRight(std::min(r.left() + neededWidth, parent.right()));
    if (r.height() < neededHeight) {
        r.setBottom(r.top() + neededHeight + 2);
        // If the grown box would pass the grid's bottom, it sticks to that bottom and grows upward
        // instead. It never goes above the grid's top.
        if (r.bottom() >= parent.bottom()) {
            r.setBottom(parent.bottom());
            r.setTop(std::max(r.bottom() - neededHeight, parent.top()));
        }
    }
    setGeometry(r);
}

bool CGridEdit::event(QEvent *event)
{
    // Enter and Escape are the editor's, not shortcuts of the window.
    if (event->type() == QEvent::ShortcutOverride) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Escape || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            event->accept();
    }
    return QPlainTextEdit::event(event);
}

void CGridEdit::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (event->modifiers() == Qt::AltModifier && m_bMultiLine) {
            insertPlainText(QStringLiteral("\n"));
            return;
        }
        // A plain Enter press is only recorded here. keyReleaseEvent commits only when this press
        // was seen, so an Enter release whose press went elsewhere does nothing.
        m_bReturnDown = event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier;
        return; // a line break comes only from Alt+Enter
    case Qt::Key_Escape:
        // Escape's press is swallowed, and the cancel happens on its release.
        return;
    default:
        QPlainTextEdit::keyPressEvent(event);
    }
}

void CGridEdit::keyReleaseEvent(QKeyEvent *event)
{
    // Auto-repeated releases are dropped, so holding Enter cannot commit twice.
    if (event->isAutoRepeat())
        return;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (m_bReturnDown) {
            m_bReturnDown = false;
            EditEnd(true);
        }
        return;
    case Qt::Key_Escape:
        m_bReturnDown = false;
        EditEnd(false);
        return;
    default:
        QPlainTextEdit::keyReleaseEvent(event);
    }
}

void CGridEdit::focusOutEvent(QFocusEvent *event)
{
    QPlainTextEdit::focusOutEvent(event);
    // Leaving the editor commits. A refused text keeps the editor open with
    // the text, whether the focus went to the message or elsewhere.
    if (m_bEditing && !m_bError && !m_ending)
        EditEnd(true);
    else
        m_bError = false;
}
