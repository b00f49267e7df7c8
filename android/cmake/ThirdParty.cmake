# Every library the game stands on, built from its source release for the ABI Gradle is
# building (arm64-v8a, armeabi-v7a or x86_64), each recorded under the pkg-config name the engine's
# CMakeLists ask for (see FindPkgConfig.cmake here). The versions are the ones the desktop build
# gets from Debian 12, so both play the same game; docs/android.md says where each one goes.

# tx_provide(MODULE LIBS targets... INCLUDES folders...): what pkg_check_modules(MODULE) gives.
function(tx_provide module)
  cmake_parse_arguments(P "" "" "LIBS;INCLUDES" ${ARGN})
  set_property(GLOBAL PROPERTY TX_PKG_${module} TRUE)
  set_property(GLOBAL PROPERTY TX_PKG_${module}_LIBS ${P_LIBS})
  set_property(GLOBAL PROPERTY TX_PKG_${module}_INCLUDES ${P_INCLUDES})
endfunction()

# The folder of one source release; stops with the one line that says what to unpack where.
function(tx_source var folder probe)
  set(dir ${TX_THIRD_PARTY}/${folder})
  if(NOT EXISTS ${dir}/${probe})
    message(FATAL_ERROR "Android build: ${dir}/${probe} is missing; unpack the source release named in "
                        "docs/android.md as ${dir}")
  endif()
  set(${var} ${dir} PARENT_SCOPE)
endfunction()

# Their own warnings are theirs to fix; static everywhere except SDL (its Java side loads it).
set(BUILD_SHARED_LIBS OFF)
set(BUILD_TESTING OFF CACHE BOOL "" FORCE)

# --- SDL2: window, GLES context, input, the Android activity's native side -----------------
tx_source(TX_SDL_DIR SDL2-2.26.5 include/SDL.h)
set(SDL_SHARED ON CACHE BOOL "" FORCE)
set(SDL_STATIC OFF CACHE BOOL "" FORCE)
set(SDL_TEST OFF CACHE BOOL "" FORCE)
add_subdirectory(${TX_SDL_DIR} third_party/SDL2 EXCLUDE_FROM_ALL)
tx_provide(sdl2 LIBS SDL2 INCLUDES ${TX_SDL_DIR}/include)

# --- OpenAL Soft: sound output through OpenSL ES ---------------------------------------------
tx_source(TX_OPENAL_DIR openal-soft-1.23.1 include/AL/al.h)
set(LIBTYPE STATIC)
foreach(o ALSOFT_UTILS ALSOFT_EXAMPLES ALSOFT_TESTS ALSOFT_INSTALL ALSOFT_INSTALL_CONFIG ALSOFT_INSTALL_HRTF_DATA
          ALSOFT_INSTALL_AMBDEC_PRESETS ALSOFT_INSTALL_EXAMPLES ALSOFT_INSTALL_UTILS ALSOFT_BACKEND_OBOE
          ALSOFT_BACKEND_WAVE)
  set(${o} OFF CACHE BOOL "" FORCE)
endforeach()
set(ALSOFT_REQUIRE_OPENSL ON CACHE BOOL "" FORCE)
add_subdirectory(${TX_OPENAL_DIR} third_party/openal EXCLUDE_FROM_ALL)
tx_provide(openal LIBS OpenAL INCLUDES ${TX_OPENAL_DIR}/include)

# --- SQLite: the stored preferences (the amalgamation: one C file) ---------------------------
tx_source(TX_SQLITE_DIR sqlite-amalgamation-3400100 sqlite3.c)
add_library(tx_third_party_sqlite3 STATIC ${TX_SQLITE_DIR}/sqlite3.c)
target_include_directories(tx_third_party_sqlite3 SYSTEM PUBLIC ${TX_SQLITE_DIR})
# Extensions are never loaded; threads as on desktop (the store is used from one thread).
target_compile_definitions(tx_third_party_sqlite3 PRIVATE SQLITE_OMIT_LOAD_EXTENSION SQLITE_THREADSAFE=1
                           SQLITE_DEFAULT_WAL_SYNCHRONOUS=1)
target_link_libraries(tx_third_party_sqlite3 PRIVATE m)
tx_provide(sqlite3 LIBS tx_third_party_sqlite3 INCLUDES ${TX_SQLITE_DIR})

# --- nlohmann-json: scene and settings files (header only) -----------------------------------
tx_source(TX_JSON_DIR json-3.11.2 single_include/nlohmann/json.hpp)
set(JSON_BuildTests OFF CACHE BOOL "" FORCE)
set(JSON_Install OFF CACHE BOOL "" FORCE)
add_subdirectory(${TX_JSON_DIR} third_party/json EXCLUDE_FROM_ALL)

# --- stb: PNG textures and screenshots. Debian ships its code compiled; here one C file does. --
tx_source(TX_STB_DIR stb-8b5f1f3 stb_image.h)
add_library(tx_third_party_stb STATIC ${TX_ANDROID_DIR}/app/src/main/cpp/third_party/stb.c)
target_include_directories(tx_third_party_stb SYSTEM PUBLIC ${TX_STB_DIR})
tx_provide(stb LIBS tx_third_party_stb INCLUDES ${TX_STB_DIR})

# --- tinygltf: glTF models (its code compiled once, as Debian's library has it) ---------------
tx_source(TX_GLTF_DIR tinygltf-2.7.0 tiny_gltf.h)
add_library(tx_third_party_tinygltf STATIC ${TX_ANDROID_DIR}/app/src/main/cpp/third_party/tinygltf.cpp)
# Our header stands before tinygltf's (it includes it with #include_next).
set(TX_GLTF_INCLUDES ${TX_ANDROID_DIR}/app/src/main/cpp/third_party/include ${TX_GLTF_DIR})
target_include_directories(tx_third_party_tinygltf SYSTEM PUBLIC ${TX_GLTF_INCLUDES})
target_link_libraries(tx_third_party_tinygltf PUBLIC tx_third_party_stb nlohmann_json::nlohmann_json)
tx_provide(tinygltf LIBS tx_third_party_tinygltf nlohmann_json::nlohmann_json INCLUDES ${TX_GLTF_INCLUDES})

# --- FreeType: glyphs for the GUI and text meshes ---------------------------------------------
tx_source(TX_FREETYPE_DIR freetype-2.12.1 include/ft2build.h)
foreach(o FT_DISABLE_ZLIB FT_DISABLE_BZIP2 FT_DISABLE_PNG FT_DISABLE_HARFBUZZ FT_DISABLE_BROTLI)
  set(${o} ON CACHE BOOL "" FORCE)  # TrueType outlines only: the game ships one .ttf
endforeach()
add_subdirectory(${TX_FREETYPE_DIR} third_party/freetype EXCLUDE_FROM_ALL)
tx_provide(freetype2 LIBS freetype INCLUDES ${TX_FREETYPE_DIR}/include)

# --- Dear ImGui: the immediate-mode GUI, with its FreeType font builder and std::string helpers -
tx_source(TX_IMGUI_DIR imgui-1.86 imgui.h)
add_library(tx_third_party_imgui STATIC
  ${TX_IMGUI_DIR}/imgui.cpp ${TX_IMGUI_DIR}/imgui_draw.cpp ${TX_IMGUI_DIR}/imgui_tables.cpp
  ${TX_IMGUI_DIR}/imgui_widgets.cpp ${TX_IMGUI_DIR}/imgui_demo.cpp
  ${TX_IMGUI_DIR}/misc/freetype/imgui_freetype.cpp ${TX_IMGUI_DIR}/misc/cpp/imgui_stdlib.cpp)
target_include_directories(tx_third_party_imgui SYSTEM PUBLIC
  ${TX_IMGUI_DIR} ${TX_IMGUI_DIR}/misc/freetype ${TX_IMGUI_DIR}/misc/cpp)
target_link_libraries(tx_third_party_imgui PUBLIC freetype)
tx_provide(imgui LIBS tx_third_party_imgui INCLUDES ${TX_IMGUI_DIR} ${TX_IMGUI_DIR}/misc/freetype ${TX_IMGUI_DIR}/misc/cpp)
# engine/backends/gl builds the GLES 3 renderer of the GUI from here.
set(TX_IMGUI_BACKENDS ${TX_IMGUI_DIR}/backends)

# --- Bullet: 3D physics (single precision, as Debian builds it) -------------------------------
tx_source(TX_BULLET_DIR bullet3-3.24 src/btBulletDynamicsCommon.h)
foreach(o BUILD_BULLET2_DEMOS BUILD_CPU_DEMOS BUILD_OPENGL3_DEMOS BUILD_EXTRAS BUILD_UNIT_TESTS BUILD_PYBULLET
          BUILD_BULLET3 BUILD_ENET BUILD_CLSOCKET INSTALL_LIBS INSTALL_CMAKE_FILES USE_DOUBLE_PRECISION
          USE_GLUT USE_GRAPHICAL_BENCHMARK BUILD_BULLET_ROBOTICS_GUI_EXTRA BUILD_BULLET_ROBOTICS_EXTRA)
  set(${o} OFF CACHE BOOL "" FORCE)
endforeach()
add_subdirectory(${TX_BULLET_DIR} third_party/bullet EXCLUDE_FROM_ALL)
tx_provide(bullet LIBS BulletSoftBody BulletDynamics BulletCollision LinearMath INCLUDES ${TX_BULLET_DIR}/src)

# --- Box2D: screen-space 2D colliders ----------------------------------------------------------
tx_source(TX_BOX2D_DIR box2d-2.4.1 include/box2d/box2d.h)
foreach(o BOX2D_BUILD_UNIT_TESTS BOX2D_BUILD_TESTBED BOX2D_BUILD_DOCS)
  set(${o} OFF CACHE BOOL "" FORCE)
endforeach()
add_subdirectory(${TX_BOX2D_DIR} third_party/box2d EXCLUDE_FROM_ALL)
tx_provide(box2d LIBS box2d INCLUDES ${TX_BOX2D_DIR}/include)

# --- Recast, Detour, DetourCrowd: navigation (the snapshot Debian 12 builds) ------------------
tx_source(TX_RECAST_DIR recastnavigation-e75adf8 Recast/Include/Recast.h)
foreach(o RECASTNAVIGATION_DEMO RECASTNAVIGATION_TESTS RECASTNAVIGATION_EXAMPLES)
  set(${o} OFF CACHE BOOL "" FORCE)
endforeach()
add_subdirectory(${TX_RECAST_DIR} third_party/recast EXCLUDE_FROM_ALL)
# engine/navigation asks find_path/find_library; what is set here stops their search.
set(RECAST_INCLUDE_DIR ${TX_RECAST_DIR}/Recast/Include ${TX_RECAST_DIR}/Detour/Include
    ${TX_RECAST_DIR}/DetourCrowd/Include CACHE STRING "" FORCE)
set(RECAST_LIB Recast CACHE STRING "" FORCE)
set(DETOUR_LIB Detour CACHE STRING "" FORCE)
set(DETOUR_CROWD_LIB DetourCrowd CACHE STRING "" FORCE)

# --- libsndfile: WAV decoding (the game's sounds are WAV files; no Ogg/FLAC libraries) ---------
tx_source(TX_SNDFILE_DIR libsndfile-1.2.0 include/sndfile.h)
foreach(o BUILD_PROGRAMS BUILD_EXAMPLES BUILD_REGTEST ENABLE_EXTERNAL_LIBS ENABLE_MPEG ENABLE_CPACK
          ENABLE_PACKAGE_CONFIG INSTALL_PKGCONFIG_MODULE INSTALL_MANPAGES)
  set(${o} OFF CACHE BOOL "" FORCE)
endforeach()
add_subdirectory(${TX_SNDFILE_DIR} third_party/sndfile EXCLUDE_FROM_ALL)
tx_provide(sndfile LIBS sndfile INCLUDES ${TX_SNDFILE_DIR}/include)

# --- FFmpeg: the video player. FFmpeg has no CMake build: android/build-ffmpeg.sh builds it
# once per ABI with its own configure script into ffmpeg-5.1.9/android/<ABI>/. --------------
tx_source(TX_FFMPEG_SRC ffmpeg-5.1.9 configure)
set(TX_FFMPEG_DIR ${TX_FFMPEG_SRC}/android/${ANDROID_ABI})
if(NOT EXISTS ${TX_FFMPEG_DIR}/lib/libavformat.a)
  message(FATAL_ERROR "Android build: FFmpeg for ${ANDROID_ABI} is not built; run android/build-ffmpeg.sh "
                      "(docs/android.md)")
endif()
set(ffmpeg_targets "")
# Users before what they use: the static archives' link order.
foreach(l avformat avcodec swscale swresample avutil)
  add_library(tx_third_party_${l} STATIC IMPORTED)
  set_target_properties(tx_third_party_${l} PROPERTIES IMPORTED_LOCATION ${TX_FFMPEG_DIR}/lib/lib${l}.a)
  list(APPEND ffmpeg_targets tx_third_party_${l})
endforeach()
foreach(l avformat avcodec swscale swresample avutil)
  tx_provide(lib${l} LIBS ${ffmpeg_targets} z m INCLUDES ${TX_FFMPEG_DIR}/include)
endforeach()
