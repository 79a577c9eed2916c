hrb_sources(HRB_CALENDAR
  CalendarCellInfo.h
  CalendarCellInfo.cpp
  CalendarGrid.h
  CalendarGrid.cpp
  RecordPosition.h
  RecordPosition.cpp
  HrbCalendarDlg.h
  HrbCalendarDlg.cpp
  CalendarTabView.h
  CalendarTabView.cpp
  CalendarMainFrame.h
  CalendarMainFrame.cpp
  HrbCalendarUtil.h
  HrbCalendarUtil.cpp
  LIBS HrbAux HrbGrid HrbCalCtrl HrbGUI HrbDaoEngine)
