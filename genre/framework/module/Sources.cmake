hrb_framework_part(SOURCES GenreModule.h GenreModule.cpp EntryPoints.cpp LIBS HrbDao)
