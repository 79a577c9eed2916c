# Cards described by tables of rows, and the tables derived from the rows.
hrb_sources(HRB_FRAMEWORK
  CardRows.h
  CardRows.cpp
  RowTables.h
  RowTables.cpp
  RowLayout.h
  RowLayout.cpp)
