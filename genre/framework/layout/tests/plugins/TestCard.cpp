// A card built inside a plug-in, for checking that the host can watch it
// knowing nothing but the shared card view.
#include "genre/framework/layout/ModuleFormView.h"
#include "platform/ui/DialogUnits.h"

#include <QLineEdit>

namespace {

const st_Layout_Infomation kTable[] = {
    { 1, 100, 1, LI_CONTROL | LI_FIXEDHEIGHT },
    { 0, 0, 0, LI_END },
};

} // namespace

extern "C" __attribute__((visibility("default"))) QWidget *CreateTestCard()
{
    auto *view = new CHrbModuleFormView(101);
    hrb::setControlId(new QLineEdit(view->widget()), 1);
    view->SetFormLayout(std::make_unique<CHrbFormLayout>(kTable));
    return view;
}
