# Android stand-in for CMake's FindPkgConfig: the device's libraries are not installed
# packages but targets built from source by ThirdParty.cmake, which records for each pkg-config
# module name the targets and include folders that stand for it. pkg_check_modules then makes
# the same PkgConfig::<PREFIX> target the desktop build gets, so the engine's CMakeLists need no
# Android case.
set(PKG_CONFIG_FOUND TRUE)
set(PkgConfig_FOUND TRUE)

function(pkg_check_modules prefix)
  set(words REQUIRED QUIET IMPORTED_TARGET NO_CMAKE_PATH NO_CMAKE_ENVIRONMENT_PATH)
  set(modules "")
  set(global "")
  foreach(arg ${ARGN})
    if(arg STREQUAL "GLOBAL")
      set(global GLOBAL)
    elseif(NOT arg IN_LIST words)
      string(REGEX REPLACE "[<>=].*$" "" name "${arg}")  # "sdl2>=2.0" -> "sdl2"
      list(APPEND modules ${name})
    endif()
  endforeach()
  set(libs "")
  set(includes "")
  foreach(m ${modules})
    get_property(known GLOBAL PROPERTY TX_PKG_${m} SET)
    if(NOT known)
      message(FATAL_ERROR "pkg_check_modules(${prefix}): the Android build has no library for '${m}'; "
                          "add it to android/cmake/ThirdParty.cmake and docs/android.md")
    endif()
    get_property(l GLOBAL PROPERTY TX_PKG_${m}_LIBS)
    get_property(i GLOBAL PROPERTY TX_PKG_${m}_INCLUDES)
    list(APPEND libs ${l})
    list(APPEND includes ${i})
  endforeach()
  if(NOT TARGET PkgConfig::${prefix})
    add_library(PkgConfig::${prefix} INTERFACE IMPORTED ${global})
    set_target_properties(PkgConfig::${prefix} PROPERTIES
      INTERFACE_LINK_LIBRARIES "${libs}" INTERFACE_INCLUDE_DIRECTORIES "${includes}")
  endif()
  set(${prefix}_FOUND TRUE PARENT_SCOPE)
  set(${prefix}_LIBRARIES "${libs}" PARENT_SCOPE)
  set(${prefix}_LINK_LIBRARIES "${libs}" PARENT_SCOPE)
  set(${prefix}_INCLUDE_DIRS "${includes}" PARENT_SCOPE)
endfunction()
