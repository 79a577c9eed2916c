# Bars, genre tree and list, tab view and colours of libHrbGUI.
# Compiled alone, outside the library's batches: its command table has the
# name of the menu bar's.
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/EditBar.cpp PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
hrb_sources(HRB_GUI
  IniColor.h
  IniColor.cpp
  TreeListItem.h
  TreeListItem.cpp
  TreeListView.h
  TreeListView.cpp
  GenreListView.h
  GenreListView.cpp
  SelectViewItem.h
  ColorTabCtrl.h
  ColorTabCtrl.cpp
  TabView.h
  TabView.cpp
  PropertyPage.h
  PropertyPage.cpp
  ColorPropertySheet.h
  ColorPropertySheet.cpp
  BarIDs.h
  BitmapButton.h
  BitmapButton.cpp
  MenuBar.h
  MenuBar.cpp
  EditBar.h
  EditBar.cpp
  RecordBar.h
  RecordBar.cpp
  InfomationBar.h
  InfomationBar.cpp
  HrbGuiControls.qrc)

# The source of the button pictures in bitmaps/ (not part of the build).
add_executable(HrbGuiDrawBitmaps EXCLUDE_FROM_ALL ${CMAKE_CURRENT_LIST_DIR}/art/DrawBitmaps.cpp)
target_link_libraries(HrbGuiDrawBitmaps PRIVATE Qt6::Gui)
set_target_properties(HrbGuiDrawBitmaps PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)
