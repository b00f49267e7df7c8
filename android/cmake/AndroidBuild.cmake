# The Android configuration of the project's own CMakeLists. Gradle (android/app/build.gradle)
# configures the top CMakeLists.txt through the NDK with
#   -DCMAKE_PROJECT_tethrix_INCLUDE=<this file>
# so this runs right after project(tethrix): it builds every library the game stands on from its
# source release (android/third_party/, see docs/android.md), lets the engine's own
# pkg_check_modules and find_package calls find them, and, once the top CMakeLists is done,
# defines libmain.so, the library SDL's Android activity loads and starts.
if(NOT ANDROID)
  message(FATAL_ERROR "android/cmake/AndroidBuild.cmake is for the NDK's toolchain (Gradle passes it)")
endif()

set(TX_ANDROID_DIR ${CMAKE_CURRENT_LIST_DIR}/..)
set(TX_THIRD_PARTY ${TX_ANDROID_DIR}/third_party CACHE PATH "Where the libraries' source releases lie (docs/android.md)")
# Our stand-ins for FindPkgConfig, Findnlohmann_json and FindGTest come first.
list(PREPEND CMAKE_MODULE_PATH ${CMAKE_CURRENT_LIST_DIR})

# The game's library only: no benchmarks, fuzzers or host tools for the device.
set(TX_BUILD_BENCH OFF CACHE BOOL "" FORCE)
set(TX_FUZZ OFF CACHE BOOL "" FORCE)
set(TX_SANITIZE OFF CACHE BOOL "" FORCE)

include(${CMAKE_CURRENT_LIST_DIR}/ThirdParty.cmake)

# libmain.so: app/'s commands (app/main.cpp's main renamed, so AndroidMain.cpp can start `play`
# with the unpacked content) and every module, taken whole as the desktop executable takes them.
function(tx_android_main)
  file(GLOB app_sources ${PROJECT_SOURCE_DIR}/app/*.cpp)
  add_library(main SHARED ${TX_ANDROID_DIR}/app/src/main/cpp/AndroidMain.cpp ${app_sources})
  set_source_files_properties(${PROJECT_SOURCE_DIR}/app/main.cpp PROPERTIES
    COMPILE_DEFINITIONS main=tx_command_line_main)
  target_include_directories(main PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_options(main PRIVATE ${TX_WARNINGS})
  tx_link_whole(main ${TX_GAME_LIBS} ${TX_BACKEND_LIBS} ${TX_ENGINE_LIBS})
  target_link_libraries(main PRIVATE SDL2 nlohmann_json::nlohmann_json tx_third_party_stb
                        Threads::Threads android log)
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL tx_android_main)
