hrb_sources(HRB_FRAMEWORK
  ListGrid.h
  ListGrid.cpp
  ModuleListWnd.h
  ModuleListWnd.cpp
  LIBS HrbGrid)
