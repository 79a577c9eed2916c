# The print request to the print plug-in, and the help files.
list(APPEND HRB_APP_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/HrbPrintRequest.h
  ${CMAKE_CURRENT_LIST_DIR}/HrbPrintCommand.h
  ${CMAKE_CURRENT_LIST_DIR}/HrbPrintCommand.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HrbHelpCommand.h
  ${CMAKE_CURRENT_LIST_DIR}/HrbHelpCommand.cpp)
