hrb_framework_part(SOURCES GenreDates.h GenreDates.cpp TextRoutines.h TextRoutines.cpp)
