# The print request to the print plug-in, and the help files.
hrb_sources(HRB_APP
  HrbPrintRequest.h
  HrbPrintCommand.h
  HrbPrintCommand.cpp
  HrbHelpCommand.h
  HrbHelpCommand.cpp)
