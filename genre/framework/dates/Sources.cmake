hrb_sources(HRB_FRAMEWORK
  GenreDates.h
  GenreDates.cpp
  TextRoutines.h
  TextRoutines.cpp)
