# cmake -DROOT=<source folder> -P check_no_toolkit.cmake
# Fails when a file of the core (core/) or of its tests (tests/core/) includes
# a Qt header: <QString>, <QtCore/...>, <qstring.h>, "qglobal.h" and the like.
file(GLOB_RECURSE files ${ROOT}/core/*.h ${ROOT}/core/*.cpp ${ROOT}/tests/core/*.h ${ROOT}/tests/core/*.cpp)
set(found)
foreach(file IN LISTS files)
  file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"](Q[A-Za-z]|q[a-z]+\\.h|Qt)")
  foreach(line IN LISTS includes)
    file(RELATIVE_PATH name ${ROOT} ${file})
    list(APPEND found "${name}: ${line}")
  endforeach()
endforeach()
if(found)
  list(JOIN found "\n  " text)
  message(FATAL_ERROR "The core includes toolkit headers:\n  ${text}")
endif()
list(LENGTH files count)
message(STATUS "${count} files of the core, none includes a toolkit header")
