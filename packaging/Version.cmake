# The version has one source, project(VERSION) in the top-level
# CMakeLists.txt. Code reads it from rfl_version.h:
#   target_link_libraries(mytarget PUBLIC rfl_version)   # CMake
#   #include "rfl_version.h"                              // RFL_VERSION "1.0"
# The package version, the man pages and the AppStream releases take it from
# the same variable (packaging/CMakeLists.txt).
configure_file(${CMAKE_CURRENT_LIST_DIR}/rfl_version.h.in
               ${PROJECT_BINARY_DIR}/generated/rfl_version.h @ONLY)
add_library(rfl_version INTERFACE)
target_include_directories(rfl_version INTERFACE ${PROJECT_BINARY_DIR}/generated)
