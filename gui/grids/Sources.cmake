# The grids of the control library: the card grid over the grid control, and
# the owner-drawn grid family with its cell editor.
hrb_sources(HRB_GUI
  CHrbCardGrid.h
  CGridCtrl.h
  CGridCtrl.cpp
  CGridEdit.h
  CGridEdit.cpp
  CHrbGridCtrl.h
  CHrbGridCtrl.cpp
  CHrbSickGridCtrl.h
  CHrbSickGridCtrl.cpp
  LIBS HrbGrid)
