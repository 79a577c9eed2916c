# The card form view and its table-driven layout.
hrb_framework_part(SOURCES LayoutInfomation.h LayoutItem.h LayoutItem.cpp FormLayout.h FormLayout.cpp
  ModuleFormView.h ModuleFormView.cpp)
