# The settings sheet and its pages.
list(APPEND HRB_APP_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/SettingsHost.h
  ${CMAKE_CURRENT_LIST_DIR}/HrbGeneralSetPage.h
  ${CMAKE_CURRENT_LIST_DIR}/HrbGeneralSetPage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HrbGenreSetPage.h
  ${CMAKE_CURRENT_LIST_DIR}/HrbGenreSetPage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HrbNotifyStateSetPage.h
  ${CMAKE_CURRENT_LIST_DIR}/HrbNotifyStateSetPage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HrbResultSetPage.h
  ${CMAKE_CURRENT_LIST_DIR}/HrbResultSetPage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HrbSettingSheet.h
  ${CMAKE_CURRENT_LIST_DIR}/HrbSettingSheet.cpp)
list(APPEND HRB_APP_LIBS HrbGUI HrbDic)
