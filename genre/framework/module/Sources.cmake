hrb_sources(HRB_FRAMEWORK
  GenreModule.h
  GenreModule.cpp
  EntryPoints.cpp
  LIBS HrbDao)
