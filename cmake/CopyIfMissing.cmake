# Copies SRC to DST unless DST exists: a user's own file is never replaced.
# With PRIVATE set (a file that holds a key), DST is readable by its owner
# only, a copy made by an earlier build as well.
if(NOT EXISTS "${DST}")
  if(PRIVATE)
    configure_file("${SRC}" "${DST}" COPYONLY FILE_PERMISSIONS OWNER_READ OWNER_WRITE)
  else()
    configure_file("${SRC}" "${DST}" COPYONLY)
  endif()
elseif(PRIVATE)
  file(CHMOD "${DST}" PERMISSIONS OWNER_READ OWNER_WRITE)
endif()
