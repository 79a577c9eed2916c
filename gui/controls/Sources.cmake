# Bars, genre tree and list, tab view and colours of libHrbGUI.
list(APPEND HRB_GUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/IniColor.h
  ${CMAKE_CURRENT_LIST_DIR}/IniColor.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TreeListItem.h
  ${CMAKE_CURRENT_LIST_DIR}/TreeListItem.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TreeListView.h
  ${CMAKE_CURRENT_LIST_DIR}/TreeListView.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GenreListView.h
  ${CMAKE_CURRENT_LIST_DIR}/GenreListView.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SelectViewItem.h
  ${CMAKE_CURRENT_LIST_DIR}/ColorTabCtrl.h
  ${CMAKE_CURRENT_LIST_DIR}/ColorTabCtrl.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TabView.h
  ${CMAKE_CURRENT_LIST_DIR}/TabView.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PropertyPage.h
  ${CMAKE_CURRENT_LIST_DIR}/PropertyPage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ColorPropertySheet.h
  ${CMAKE_CURRENT_LIST_DIR}/ColorPropertySheet.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BarIDs.h
  ${CMAKE_CURRENT_LIST_DIR}/BitmapButton.h
  ${CMAKE_CURRENT_LIST_DIR}/BitmapButton.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MenuBar.h
  ${CMAKE_CURRENT_LIST_DIR}/MenuBar.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EditBar.h
  ${CMAKE_CURRENT_LIST_DIR}/EditBar.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RecordBar.h
  ${CMAKE_CURRENT_LIST_DIR}/RecordBar.cpp
  ${CMAKE_CURRENT_LIST_DIR}/InfomationBar.h
  ${CMAKE_CURRENT_LIST_DIR}/InfomationBar.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HrbGuiControls.qrc)

# The source of the button pictures in bitmaps/ (not part of the build).
add_executable(HrbGuiDrawBitmaps EXCLUDE_FROM_ALL ${CMAKE_CURRENT_LIST_DIR}/art/DrawBitmaps.cpp)
target_link_libraries(HrbGuiDrawBitmaps PRIVATE Qt6::Gui)
set_target_properties(HrbGuiDrawBitmaps PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)
