#pragma once

#include <QRect>

#include <span>

class QButtonGroup;
class QRadioButton;
class QString;
class QWidget;

namespace hrb {

// Forms are laid out in dialog units, which scale with the dialog's font:
// a horizontal unit is a quarter of the average character width, a vertical
// unit an eighth of the line height.
QRect dialogUnitsToPixels(const QWidget *dialog, const QRect &units);
int dialogUnitsToPixelsX(const QWidget *dialog, int units);
int dialogUnitsToPixelsY(const QWidget *dialog, int units);

// Control IDs belong to the direct children of one container, as dialog item
// IDs do: every date control reuses the same inner IDs, so a lookup never
// reaches into a nested container.
void setControlId(QWidget *control, int id);
int controlId(const QWidget *control); // 0 when none was set
QWidget *controlById(const QWidget *container, int id);

// Makes one radio button a text, children of parent with these control IDs,
// in one exclusive group that numbers them from 0.
QButtonGroup *addRadioGroup(QWidget *parent, std::span<QRadioButton *> radios, std::span<const QString> texts,
    std::span<const int> ids);

} // namespace hrb
