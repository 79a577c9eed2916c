#pragma once

#include "gui/controls/PropertyPage.h"

#include <QDate>
#include <QString>

class QButtonGroup;
class QCheckBox;
class QDateEdit;
class QSpinBox;

namespace hrb::print {

// "カレンダー印刷": the period (year, month or two dates), the form (list or
// month calendars), leaving out periods without items, and the preview.
class CHrbChronologyPage final : public CPropertyPage
{
public:
    CHrbChronologyPage();

    void setDateInfo(int year, int month, const QString &start, const QString &end, int periodKind);
    void getDateInfo(int &year, int &month, QString &start, QString &end, int &periodKind) const;
    void setCompactPrint(bool compact);
    bool compactPrint() const { return m_compactPrint; }
    void setForm(int form); // 0 list, 1 calendar
    int form() const;
    bool preview() const { return m_preview; }
    void setPreview(bool preview) { m_preview = preview; }
    QString start() const { return m_start; }
    QString end() const { return m_end; }

    bool OnInitDialog() override;
    bool OnApply() override;
    bool OnKillActive() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    // The period's texts as "%4d/%2d/%2d" for a year or month period.
    static QString paddedDate(int year, int month, int day);

    QSpinBox *yearBox() const { return m_year; }
    QSpinBox *monthBox() const { return m_month; }
    QDateEdit *startEdit() const { return m_startEdit; }
    QDateEdit *endEdit() const { return m_endEdit; }
    QButtonGroup *periodGroup() const { return m_period; }
    QButtonGroup *formGroup() const { return m_form; }

private:
    void periodChanged();
    void orderDates();

    QSpinBox *m_year;
    QSpinBox *m_month;
    QDateEdit *m_startEdit;
    QDateEdit *m_endEdit;
    QButtonGroup *m_period;
    QButtonGroup *m_form;
    QCheckBox *m_compactBox;
    QCheckBox *m_previewBox;
    bool m_preview = true;
    bool m_compactPrint = false;
    QString m_start;
    QString m_end;
};

} // namespace hrb::print
