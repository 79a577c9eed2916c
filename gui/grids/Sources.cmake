# The grids of the control library: the card grid over the grid control, and
# the owner-drawn grid family with its cell editor.
list(APPEND HRB_GUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/CHrbCardGrid.h
  ${CMAKE_CURRENT_LIST_DIR}/CGridCtrl.h
  ${CMAKE_CURRENT_LIST_DIR}/CGridCtrl.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CGridEdit.h
  ${CMAKE_CURRENT_LIST_DIR}/CGridEdit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CHrbGridCtrl.h
  ${CMAKE_CURRENT_LIST_DIR}/CHrbGridCtrl.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CHrbSickGridCtrl.h
  ${CMAKE_CURRENT_LIST_DIR}/CHrbSickGridCtrl.cpp)
list(APPEND HRB_GUI_LIBS HrbGrid)
