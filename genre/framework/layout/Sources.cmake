# The card form view and its table-driven layout.
list(APPEND HRB_FRAMEWORK_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/LayoutInfomation.h
  ${CMAKE_CURRENT_LIST_DIR}/LayoutItem.h
  ${CMAKE_CURRENT_LIST_DIR}/LayoutItem.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FormLayout.h
  ${CMAKE_CURRENT_LIST_DIR}/FormLayout.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ModuleFormView.h
  ${CMAKE_CURRENT_LIST_DIR}/ModuleFormView.cpp)
