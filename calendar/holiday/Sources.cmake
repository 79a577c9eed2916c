hrb_sources(HRB_CALENDAR
  Holiday.h
  Holiday.cpp)
