#!/usr/bin/env bash
# Configures the Android CMake project on this machine, without building anything, for each ABI
# the app ships: the configuration Gradle runs through the NDK, with a stand-in toolchain (it only
# says "Android, this ABI") and stand-in library folders (each release's probe file and its
# targets as empty interfaces). A desktop-only package asked for in the Android configuration,
# or a library it does not provide, stops it here; nothing is compiled.
#   scripts/android-configure.sh [DIR]    (default build-android; the folder is made afresh)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
dir=${1:-build-android}
rm -rf "$dir"
mkdir -p "$dir"
dir=$(cd "$dir" && pwd)
stand=$dir/third_party

# stand_in FOLDER "TARGET..." FILE...: the folder with its probe and source files (empty) and a
# CMakeLists defining each target as an empty interface library.
stand_in() {
  local folder=$1 targets=$2
  shift 2
  mkdir -p "$stand/$folder"
  for f in "$@"; do
    mkdir -p "$(dirname "$stand/$folder/$f")"
    : >"$stand/$folder/$f"
  done
  if [ -n "$targets" ]; then
    {
      echo "cmake_minimum_required(VERSION 3.25)"
      for t in $targets; do
        case "$t" in
          *::*) echo "add_library(${t%%::*} INTERFACE)"; echo "add_library($t ALIAS ${t%%::*})" ;;
          *) echo "add_library($t INTERFACE)" ;;
        esac
      done
    } >"$stand/$folder/CMakeLists.txt"
  fi
}
stand_in SDL2-2.26.5 "SDL2" include/SDL.h
stand_in openal-soft-1.23.1 "OpenAL" include/AL/al.h
stand_in sqlite-amalgamation-3400100 "" sqlite3.c sqlite3.h
stand_in json-3.11.2 "nlohmann_json::nlohmann_json" single_include/nlohmann/json.hpp
stand_in stb-8b5f1f3 "" stb_image.h stb_image_write.h
stand_in tinygltf-2.7.0 "" tiny_gltf.h
stand_in freetype-2.12.1 "freetype" include/ft2build.h
stand_in imgui-1.86 "" imgui.h imgui.cpp imgui_draw.cpp imgui_tables.cpp imgui_widgets.cpp imgui_demo.cpp \
  misc/freetype/imgui_freetype.cpp misc/cpp/imgui_stdlib.cpp backends/imgui_impl_opengl3.cpp
stand_in bullet3-3.24 "BulletSoftBody BulletDynamics BulletCollision LinearMath" src/btBulletDynamicsCommon.h
stand_in box2d-2.4.1 "box2d" include/box2d/box2d.h
stand_in recastnavigation-e75adf8 "Recast Detour DetourCrowd" Recast/Include/Recast.h
stand_in libsndfile-1.2.0 "sndfile" include/sndfile.h
abis=(arm64-v8a armeabi-v7a x86_64)
ffmpeg_files=(configure)
for abi in "${abis[@]}"; do
  for l in avformat avcodec swscale swresample avutil; do ffmpeg_files+=("android/$abi/lib/lib$l.a"); done
done
stand_in ffmpeg-5.1.9 "" "${ffmpeg_files[@]}"
for abi in "${abis[@]}"; do mkdir -p "$stand/ffmpeg-5.1.9/android/$abi/include"; done

# The ABIs app/build.gradle builds must be the ones configured here.
gradle_abis=$(sed -n "s/^ *abiFilters //p" android/app/build.gradle | tr -d "',")
if [ "$(echo $gradle_abis)" != "${abis[*]}" ]; then
  echo "android-configure: app/build.gradle builds '$gradle_abis', this script configures '${abis[*]}'"
  exit 1
fi

cat >"$dir/toolchain.cmake" <<'TOOLCHAIN'
# Stand-in for the NDK's toolchain file: only what the project's own files look at.
set(ANDROID TRUE)
set(ANDROID_ABI "$ENV{TX_ANDROID_ABI}")
TOOLCHAIN

for abi in "${abis[@]}"; do
  echo "== Android configuration ($abi)"
  if ! TX_ANDROID_ABI=$abi cmake -S "$root" -B "$dir/$abi" -G Ninja \
      -DCMAKE_TOOLCHAIN_FILE="$dir/toolchain.cmake" \
      -DCMAKE_PROJECT_tethrix_INCLUDE="$root/android/cmake/AndroidBuild.cmake" \
      -DTX_THIRD_PARTY="$stand" -DANDROID_STL=c++_shared >"$dir/$abi.log" 2>&1; then
    cat "$dir/$abi.log"
    echo "android-configure: the Android configuration for $abi fails (above)"
    exit 1
  fi
  # libmain.so is defined, and no test program, benchmark or host tool is.
  grep -q "^build [^:]*libmain.so:" "$dir/$abi/build.ninja" || { echo "android-configure: no libmain.so for $abi"; exit 1; }
  if grep -Eq "^build [^:]*(tests/|bench/|tools/)[^:]*: CXX_EXECUTABLE_LINKER" "$dir/$abi/build.ninja"; then
    echo "android-configure: the Android configuration for $abi declares desktop programs:"
    grep -Eo "^build [^:]*(tests/|bench/|tools/)[^:]*: CXX_EXECUTABLE_LINKER" "$dir/$abi/build.ninja" | head
    exit 1
  fi
done
echo "== Android configuration: ${abis[*]} configure and generate"
