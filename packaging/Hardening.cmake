# The hardening that Debian builds its packages with, for the optimized
# builds (Release, RelWithDebInfo, MinSizeRel): stack protector, fortified
# libc calls, stack clash protection, control-flow protection, PIE, full
# RELRO with immediate binding.
#
# The flags come from dpkg-buildflags with every hardening feature on, where
# it is installed, and from the list below otherwise; the optimization and
# debug flags in its output are left to CMAKE_BUILD_TYPE, and the prefix map
# (which names the directory dpkg-buildflags ran in) is left out. Flags that
# the bookworm dpkg-buildflags does not give yet (stack clash, cf-protection)
# and -z now are added where the compiler takes them.
#
# Not with the sanitizers (RFL_SANITIZE), whose runtime replaces the libc
# calls that fortification checks; the fuzz build is a project of its own
# (fuzz/) and does not read this file.
option(RFL_HARDEN "Build the optimized configurations with Debian's hardening flags" ON)
if(NOT RFL_HARDEN OR RFL_SANITIZE)
  return()
endif()

include(CheckCXXCompilerFlag)
include(CheckLinkerFlag)
include(CheckPIESupported)

set(rfl_harden_compile -fstack-protector-strong -Wformat -Werror=format-security)
set(rfl_harden_preprocess -D_FORTIFY_SOURCE=2)
set(rfl_harden_link -Wl,-z,relro)
find_program(RFL_DPKG_BUILDFLAGS dpkg-buildflags)
mark_as_advanced(RFL_DPKG_BUILDFLAGS)
if(RFL_DPKG_BUILDFLAGS)
  foreach(kind IN ITEMS CXXFLAGS CPPFLAGS LDFLAGS)
    execute_process(
      COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
              ${RFL_DPKG_BUILDFLAGS} --get ${kind}
      OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed)
    if(failed)
      continue()
    endif()
    separate_arguments(flags UNIX_COMMAND "${flags}")
    list(FILTER flags EXCLUDE REGEX "^-(O.*|g.*|f(file|debug|macro)-prefix-map=.*)$")
    # -fPIE and -pie come from POSITION_INDEPENDENT_CODE below.
    list(FILTER flags EXCLUDE REGEX "^-(fPIE|fPIC|pie|specs=.*)$")
    if(kind STREQUAL CXXFLAGS)
      list(APPEND rfl_harden_compile ${flags})
    elseif(kind STREQUAL CPPFLAGS)
      list(APPEND rfl_harden_preprocess ${flags})
    else()
      list(APPEND rfl_harden_link ${flags})
    endif()
  endforeach()
endif()

foreach(flag IN ITEMS -fstack-clash-protection -fcf-protection)
  string(MAKE_C_IDENTIFIER "RFL_HAS${flag}" has)
  check_cxx_compiler_flag(${flag} ${has})
  if(${has})
    list(APPEND rfl_harden_compile ${flag})
  endif()
endforeach()
check_linker_flag(CXX -Wl,-z,now RFL_HAS_Z_NOW)
if(RFL_HAS_Z_NOW)
  list(APPEND rfl_harden_link -Wl,-z,now)
endif()
list(REMOVE_DUPLICATES rfl_harden_compile)
list(REMOVE_DUPLICATES rfl_harden_preprocess)
list(REMOVE_DUPLICATES rfl_harden_link)

# Position-independent executables (Qt asks for position-independent code anyway).
check_pie_supported(LANGUAGES CXX)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

# _FORTIFY_SOURCE needs the optimizer: only the optimized configurations.
set(rfl_optimized $<CONFIG:Release,RelWithDebInfo,MinSizeRel>)
add_compile_options("$<${rfl_optimized}:${rfl_harden_compile};${rfl_harden_preprocess}>")
add_link_options("$<${rfl_optimized}:${rfl_harden_link}>")
list(JOIN rfl_harden_compile " " shown_compile)
list(JOIN rfl_harden_preprocess " " shown_preprocess)
list(JOIN rfl_harden_link " " shown_link)
message(STATUS "Hardening of the optimized builds: ${shown_compile} ${shown_preprocess} ${shown_link}")
