#include "genre/framework/engine/GenreCard.h"

#include "platform/ui/DialogUnits.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

CHrbGenreCard::CHrbGenreCard(int dialogId)
    : CHrbModuleFormView(dialogId)
{
    QPalette palette = widget()->palette();
    palette.setColor(QPalette::Window, QColor(255, 252, 223));
    widget()->setPalette(palette);
    widget()->setAutoFillBackground(true);
}

CHrbGenreCard::~CHrbGenreCard() = default;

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
    combo->setCurrentIndex(-1);
    hrb::setControlId(combo, id);
    if (person)
        m_personCombos.append(combo);
    return combo;
}

void CHrbGenreCard::AdoptDateControl(QWidget *control, int id)
{
    hrb::setControlId(control, id);
    control->show();
}

void CHrbGenreCard::SetComboText(QComboBox *combo, const QString &text)
{
    if (!combo)
        return;
    const int exact = combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    combo->setCurrentIndex(text.isEmpty() ? -1 : exact);
    combo->setEditText(text);
}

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

void CHrbGenreCard::SetKillFocusRule(QLineEdit *edit, std::function<QString(const QString &)> rule)
{
    m_rules.append({edit, std::move(rule)});
    edit->installEventFilter(this);
}

void CHrbGenreCard::FinishCard(const st_Layout_Infomation *table)
{
    SetFormLayout(std::make_unique<CHrbFormLayout>(table));
}

bool CHrbGenreCard::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut) {
        for (const auto &[edit, rule] : std::as_const(m_rules)) {
            if (edit != watched)
                continue;
            const QString text = rule(edit->text());
            if (text != edit->text())
                edit->setText(text);
            break;
        }
    }
    return CHrbModuleFormView::eventFilter(watched, event);
}
