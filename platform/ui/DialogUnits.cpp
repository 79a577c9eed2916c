/*
 * Converts dialog-unit coordinates into pixels from the dialog's font, and tags child widgets with
 * integer control IDs kept as a dynamic property. Each conversion measures the font again through
 * baseUnits. controlById searches only direct children. addRadioGroup creates the radio buttons,
 * tags them and numbers them in one QButtonGroup.
 */
#include "platform/ui/DialogUnits.h"

#include <QButtonGroup>
#include <QFontMetrics>
#include <QRadioButton>
#include <QVariant>
#include <QWidget>

namespace hrb {

namespace {

constexpr char kIdProperty[] = "hrbControlId";

// The original's base units: the average width of the 52 Latin letters and
// the font's height.
QSize baseUnits(const QWidget *dialog)
{
    const QFontMetrics fm = dialog ? dialog->fontMetrics() : QFontMetrics(QFont());
    static const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    // The advance of 52 letters divided by 26 is twice the average width, and adding 1 before
    // halving rounds it. For example, an advance of 364 gives (14 + 1) / 2 = 7.
    const int width = (fm.horizontalAdvance(letters) / 26 + 1) / 2;
    return QSize(qMax(1, width), qMax(1, fm.height()));
}

} // namespace

int dialogUnitsToPixelsX(const QWidget *dialog, int units)
{
    // Multiplying before dividing keeps precision: 10 units at a base width of 7 give 70 / 4 = 17
    // pixels.
    return units * baseUnits(dialog).width() / 4;
}

int dialogUnitsToPixelsY(const QWidget *dialog, int units)
{
    return units * baseUnits(dialog).height() / 8;
}

QRect dialogUnitsToPixels(const QWidget *dialog, const QRect &units)
{
    const QSize base = baseUnits(dialog);
    return QRect(units.x() * base.width() / 4, units.y() * base.height() / 8,
        units.width() * base.width() / 4, units.height() * base.height() / 8);
}

void setControlId(QWidget *control, int id)
{
    if (control)
        control->setProperty(kIdProperty, id);
}

int controlId(const QWidget *control)
{
    // A widget without the property also yields 0, because an invalid QVariant converts to 0. That
    // is why controlById refuses id 0.
    return control ? control->property(kIdProperty).toInt() : 0;
}

QWidget *controlById(const QWidget *container, int id)
{
    if (!container || id == 0)
        return nullptr;
    const auto children = container->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    for (QWidget *child : children) {
        if (controlId(child) == id)
            return child;
    }
    return nullptr;
}

QButtonGroup *addRadioGroup(QWidget *parent, std::span<QRadioButton *> radios, std::span<const QString> texts,
    std::span<const int> ids)
{
    auto *group = new QButtonGroup(parent);
    // radios, texts and ids are indexed together, so texts and ids need at least radios.size()
    // elements.
    for (size_t i = 0; i < radios.size(); ++i) {
        radios[i] = new QRadioButton(texts[i], parent);
        setControlId(radios[i], ids[i]);
        group->addButton(radios[i], int(i));
    }
    return group;
}

} // namespace hrb
