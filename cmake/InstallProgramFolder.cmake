# `cmake --install build --prefix <folder>`: makes <folder> a program folder
# (the programs, libraries and plug-ins side by side, RPATH $ORIGIN).
#
# A changed file replaces the earlier one as a new file, so that a program
# already running from the folder keeps the file it loaded. Files an
# earlier install put there and this one does not (a plug-in since removed or
# renamed) are removed, as the program would load them. The user's data/ is
# never touched; Hrb.ini is written only when there is none.
#
# In: HRB_FILES (the built files), HRB_INI (the default settings file),
# HRB_COPY_IF_MISSING (cmake/CopyIfMissing.cmake).
cmake_policy(VERSION 3.25)
set(dest "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
set(list_file "${dest}/.installed-files")

file(MAKE_DIRECTORY "${dest}")
set(names)
foreach(src IN LISTS HRB_FILES)
  get_filename_component(name "${src}" NAME)
  list(APPEND names "${name}")
  file(INSTALL "${src}" DESTINATION "${dest}" USE_SOURCE_PERMISSIONS)
endforeach()

if(EXISTS "${list_file}")
  file(STRINGS "${list_file}" earlier)
  foreach(name IN LISTS earlier)
    # Only plain names of files this install owns; never the user's files.
    if(name IN_LIST names OR NOT name MATCHES "^[^/]+$" OR name MATCHES "^(\\.|\\.\\.|data|Hrb\\.ini)$")
      continue()
    endif()
    if(EXISTS "${dest}/${name}" AND NOT IS_DIRECTORY "${dest}/${name}")
      message(STATUS "Removing: ${dest}/${name}")
      file(REMOVE "${dest}/${name}")
    endif()
  endforeach()
endif()
list(JOIN names "\n" text)
file(WRITE "${list_file}.new" "${text}\n")
file(RENAME "${list_file}.new" "${list_file}")

set(SRC "${HRB_INI}")
set(DST "${dest}/Hrb.ini")
set(PRIVATE ON)
include("${HRB_COPY_IF_MISSING}")
