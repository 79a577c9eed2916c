hrb_sources(HRB_FRAMEWORK
  ContactIds.h
  GenreSpec.h
  NumberText.h
  NumberText.cpp
  GenreCard.h
  GenreCard.cpp
  GenreEngine.h
  GenreEngine.cpp
  LIBS HrbCalCtrl HrbDao HrbDic)
