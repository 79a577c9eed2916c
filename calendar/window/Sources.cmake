list(APPEND HRB_CALENDAR_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/CalendarCellInfo.h
  ${CMAKE_CURRENT_LIST_DIR}/CalendarCellInfo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CalendarGrid.h
  ${CMAKE_CURRENT_LIST_DIR}/CalendarGrid.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RecordPosition.h
  ${CMAKE_CURRENT_LIST_DIR}/RecordPosition.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HrbCalendarDlg.h
  ${CMAKE_CURRENT_LIST_DIR}/HrbCalendarDlg.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CalendarTabView.h
  ${CMAKE_CURRENT_LIST_DIR}/CalendarTabView.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CalendarMainFrame.h
  ${CMAKE_CURRENT_LIST_DIR}/CalendarMainFrame.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HrbCalendarUtil.h
  ${CMAKE_CURRENT_LIST_DIR}/HrbCalendarUtil.cpp)
list(APPEND HRB_CALENDAR_LIBS HrbAux HrbGrid HrbCalCtrl HrbGUI HrbDaoEngine)
if(benchmark_FOUND)
  add_subdirectory(${CMAKE_CURRENT_LIST_DIR}/bench ${CMAKE_CURRENT_BINARY_DIR}/window/bench)
endif()
