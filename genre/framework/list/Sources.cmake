hrb_framework_part(SOURCES ListGrid.h ListGrid.cpp ModuleListWnd.h ModuleListWnd.cpp LIBS HrbGrid)
