# The settings sheet and its pages.
hrb_sources(HRB_APP
  SettingsHost.h
  HrbGeneralSetPage.h
  HrbGeneralSetPage.cpp
  HrbGenreSetPage.h
  HrbGenreSetPage.cpp
  HrbNotifyStateSetPage.h
  HrbNotifyStateSetPage.cpp
  HrbResultSetPage.h
  HrbResultSetPage.cpp
  HrbSettingSheet.h
  HrbSettingSheet.cpp
  LIBS HrbGUI HrbDic)
