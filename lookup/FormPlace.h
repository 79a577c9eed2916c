#pragma once

#include "platform/ui/DialogUnits.h"

#include <QRect>
#include <QWidget>

namespace hrb::lookup {

// Puts a control of a fixed form at its place, given in dialog units, and
// gives it its control ID (-1: a control nobody looks up).
inline void placeControl(QWidget *form, QWidget *control, int id, const QRect &units)
{
    control->setGeometry(dialogUnitsToPixels(form, units));
    if (id != -1)
        setControlId(control, id);
}

inline void setFormSize(QWidget *form, int widthUnits, int heightUnits)
{
    form->setFixedSize(dialogUnitsToPixelsX(form, widthUnits), dialogUnitsToPixelsY(form, heightUnits));
}

} // namespace hrb::lookup
