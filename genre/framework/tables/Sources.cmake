hrb_framework_part(SOURCES VersionManageRecordSet.h VersionManageRecordSet.cpp GenreTableSpec.h
  GenreRecordSet.h GenreRecordSet.cpp LIBS HrbDao)
