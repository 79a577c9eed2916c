# Backup and restore of the data file.
hrb_sources(HRB_APP
  LoginPasswordAccess.h
  BackupNames.h
  BackupNames.cpp
  HrbBackupRestore.h
  HrbBackupRestore.cpp
  LIBS HrbDao)
