# The card form view and its table-driven layout.
hrb_sources(HRB_FRAMEWORK
  LayoutInfomation.h
  LayoutItem.h
  LayoutItem.cpp
  FormLayout.h
  FormLayout.cpp
  ModuleFormView.h
  ModuleFormView.cpp)
