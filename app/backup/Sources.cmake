# Backup and restore of the data file.
list(APPEND HRB_APP_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/LoginPasswordAccess.h
  ${CMAKE_CURRENT_LIST_DIR}/BackupNames.h
  ${CMAKE_CURRENT_LIST_DIR}/BackupNames.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HrbBackupRestore.h
  ${CMAKE_CURRENT_LIST_DIR}/HrbBackupRestore.cpp)
list(APPEND HRB_APP_LIBS HrbDao)
