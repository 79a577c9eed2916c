hrb_sources(HRB_FRAMEWORK
  VersionManageRecordSet.h
  VersionManageRecordSet.cpp
  GenreTableSpec.h
  GenreRecordSet.h
  GenreRecordSet.cpp
  LIBS HrbDao)
