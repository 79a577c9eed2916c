hrb_sources(HRB_FRAMEWORK
  GenreSpec.h
  NumberText.h
  NumberText.cpp
  GenreCard.h
  GenreCard.cpp
  GenreEngine.h
  GenreEngine.cpp
  LIBS HrbCalCtrl HrbDao HrbDic)
