/*
 * Only the constructor and destructor, which pass straight to QScrollArea.
 */
#include "platform/ui/CardView.h"

namespace hrb {

CardView::CardView(QWidget *parent)
    : QScrollArea(parent)
{ }

CardView::~CardView() = default;

} // namespace hrb
