/*
 * Lets the user pick the period of a chronology print, its form, whether periods without items are
 * left out, and the preview. Period button ids 0, 1 and 2 mean year, month and two dates, and
 * periodChanged enables only the controls that period uses. OnApply turns the choice into the
 * m_start and m_end texts: space-padded "%4d/%2d/%2d" for a year or month, "yyyy/MM/dd" from the
 * date edits otherwise. The date edits swap their dates when one loses focus with the start after
 * the end.
 */
#include "print/ChronologyPage.h"

#include "gui/controls/ColorPropertySheet.h"
#include "platform/datetime/DateTime.h"
#include "platform/msgbox/MessageBox.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>

namespace hrb::print {

namespace {

QDate parse(const QString &text)
{
    DateTime date;
    // Returns an invalid QDate when the text does not parse, so setDateInfo leaves that edit's
    // date as it is.
    return date.parseDateTime(text.trimmed()) ? date.date() : QDate();
}

} // namespace

CHrbChronologyPage::CHrbChronologyPage()
    : CPropertyPage(QStringLiteral("カレンダー印刷"))
    , m_year(new QSpinBox(this))
    , m_month(new QSpinBox(this))
    , m_startEdit(new QDateEdit(this))
    , m_endEdit(new QDateEdit(this))
    , m_period(new QButtonGroup(this))
    , m_form(new QButtonGroup(this))
    , m_compactBox(new QCheckBox(QStringLiteral("データの存在しない期間は印刷しない(&N)"), this))
    , m_previewBox(new QCheckBox(QStringLiteral("プレビューを表示する(&V)"), this))
{
    auto *outer = new QVBoxLayout(this);
    auto *periodBox = new QGroupBox(QStringLiteral("印刷する期間"), this);
    auto *grid = new QGridLayout(periodBox);
    // The index of each name is its button id and the periodKind of setDateInfo and getDateInfo.
    const QString periodNames[] = {QStringLiteral("年"), QStringLiteral("月"), QStringLiteral("指定期間")};
    for (int i = 0; i < 3; ++i) {
        auto *radio = new QRadioButton(periodNames[i], periodBox);
        m_period->addButton(radio, i);
        grid->addWidget(radio, i, 0);
    }
    m_year->setRange(1900, 9999);
    m_month->setRange(1, 12);
    grid->addWidget(m_year, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("年"), periodBox), 0, 2);
    grid->addWidget(m_month, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("月"), periodBox), 1, 2);
    auto *dates = new QHBoxLayout;
    for (QDateEdit *edit : {m_startEdit, m_endEdit}) {
        edit->setCalendarPopup(true);
        edit->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
        edit->setDateRange(QDate(1900, 1, 1), QDate(9999, 12, 31));
        // Lets eventFilter see each edit lose focus.
        edit->installEventFilter(this);
    }
    dates->addWidget(m_startEdit);
    dates->addWidget(new QLabel(QStringLiteral("～"), periodBox));
    dates->addWidget(m_endEdit);
    grid->addLayout(dates, 2, 1, 1, 2);
    outer->addWidget(periodBox);

    auto *formBox = new QGroupBox(QStringLiteral("印刷形式"), this);
    auto *formLayout = new QHBoxLayout(formBox);
    auto *list = new QRadioButton(QStringLiteral("一覧表形式"), formBox);
    auto *calendar = new QRadioButton(QStringLiteral("カレンダー形式"), formBox);
    m_form->addButton(list, 0);
    m_form->addButton(calendar, 1);
    formLayout->addWidget(list);
    formLayout->addWidget(calendar);
    outer->addWidget(formBox);
    outer->addWidget(m_compactBox);
    outer->addWidget(m_previewBox);
    outer->addStretch(1);

    m_period->button(0)->setChecked(true);
    list->setChecked(true);
    const QDate today = Clock::today();
    m_startEdit->setDate(today);
    m_endEdit->setDate(today);
    connect(m_period, &QButtonGroup::idClicked, this, [this] { periodChanged(); });
    connect(m_previewBox, &QCheckBox::toggled, this, [this](bool on) { m_preview = on; });
    // Sets the controls' enabled state for the year period checked above.
    periodChanged();
}

QString CHrbChronologyPage::paddedDate(int year, int month, int day)
{
    // Pads with spaces, not zeros: month 3 and day 5 give " 3" and " 5".
    return QStringLiteral("%1/%2/%3")
        .arg(year, 4, 10, QLatin1Char(' '))
        .arg(month, 2, 10, QLatin1Char(' '))
        .arg(day, 2, 10, QLatin1Char(' '));
}

void CHrbChronologyPage::setDateInfo(
    int year, int month, const QString &start, const QString &end, int periodKind)
{
    m_year->setValue(year);
    m_month->setValue(month);
    const QDate from = parse(start);
    const QDate to = parse(end);
    if (from.isValid())
        m_startEdit->setDate(from);
    if (to.isValid())
        m_endEdit->setDate(to);
    // Until OnApply, the texts follow the edits whatever the period.
    m_start = m_startEdit->date().toString(QStringLiteral("yyyy/MM/dd"));
    m_end = m_endEdit->date().toString(QStringLiteral("yyyy/MM/dd"));
    // A periodKind without a button leaves the checked period as it was.
    if (QAbstractButton *button = m_period->button(periodKind))
        button->setChecked(true);
    periodChanged();
}

void CHrbChronologyPage::getDateInfo(
    int &year, int &month, QString &start, QString &end, int &periodKind) const
{
    year = m_year->value();
    month = m_month->value();
    start = m_start;
    end = m_end;
    periodKind = m_period->checkedId();
}

void CHrbChronologyPage::setCompactPrint(bool compact)
{
    m_compactPrint = compact;
    m_compactBox->setChecked(compact);
}

void CHrbChronologyPage::setForm(int form)
{
    // Any value other than 1 selects the list form.
    if (QAbstractButton *button = m_form->button(form == 1 ? 1 : 0))
        button->setChecked(true);
}

int CHrbChronologyPage::form() const
{
    return m_form->checkedId() == 1 ? 1 : 0;
}

bool CHrbChronologyPage::OnInitDialog()
{
    periodChanged();
    m_preview = true;
    m_previewBox->setChecked(true);
    return true;
}

void CHrbChronologyPage::periodChanged()
{
    const int kind = m_period->checkedId();
    // checkedId is -1 when no period is checked; the controls then keep their state.
    if (kind < 0 || kind > 2)
        return;
    m_year->setEnabled(kind == 0 || kind == 1);
    m_month->setEnabled(kind == 1);
    m_startEdit->setEnabled(kind == 2);
    m_endEdit->setEnabled(kind == 2);
}

void CHrbChronologyPage::orderDates()
{
    if (m_startEdit->date() > m_endEdit->date()) {
        const QDate start = m_startEdit->date();
        m_startEdit->setDate(m_endEdit->date());
        m_endEdit->setDate(start);
    }
}

bool CHrbChronologyPage::eventFilter(QObject *watched, QEvent *event)
{
    // The event still goes on to the base class after the dates are ordered.
    if (event->type() == QEvent::FocusOut && (watched == m_startEdit || watched == m_endEdit))
        orderDates();
    return CPropertyPage::eventFilter(watched, event);
}

bool CHrbChronologyPage::OnApply()
{
    const int year = m_year->value();
    const int month = m_month->value();
    switch (m_period->checkedId()) {
    case 0:
        m_start = paddedDate(year, 1, 1);
        m_end = paddedDate(year, 12, 31);
        break;
    case 1:
        m_start = paddedDate(year, month, 1);
        // daysInMonth gives the last day of the chosen month, so February gives 29 in a leap year.
        m_end = paddedDate(year, month, QDate(year, month, 1).daysInMonth());
        break;
    default:
        m_start = m_startEdit->date().toString(QStringLiteral("yyyy/MM/dd"));
        m_end = m_endEdit->date().toString(QStringLiteral("yyyy/MM/dd"));
        break;
    }
    m_compactPrint = m_compactBox->isChecked();
    // The check compares the date edits; the texts and the compact flag are already stored when it
    // fails.
    if (m_startEdit->date() > m_endEdit->date()) {
        messageBox(this, QStringLiteral("印刷開始日が印刷終了日を超えています。"), MsgButtons::Ok,
            MsgIcon::Information, QStringLiteral("ドミバ"));
        SetModified(false);
        return false;
    }
    return true;
}

bool CHrbChronologyPage::OnKillActive()
{
    // Leaving the page does not apply it; only the command is sent.
    if (CColorPropertySheet *sheet = GetParentSheet())
        sheet->OnCommand(1026, 0);
    return true;
}

} // namespace hrb::print
