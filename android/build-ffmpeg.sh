#!/usr/bin/env bash
# Builds FFmpeg, the video player's decoder, for the app's three ABIs with FFmpeg's own configure
# script and the NDK's clang (FFmpeg has no CMake build): static libraries and headers in
# third_party/ffmpeg-5.1.9/android/<ABI>/, where android/cmake/ThirdParty.cmake takes them.
# Only what the game's videos need: the MP4 demuxer, MPEG-4 Part 2 and H.264 video, AAC sound.
# Usage: ANDROID_NDK_HOME=/path/to/ndk/26.3.11579264 bash android/build-ffmpeg.sh
set -euo pipefail
: "${ANDROID_NDK_HOME:?set ANDROID_NDK_HOME to the NDK folder (26.3.11579264)}"
here=$(cd "$(dirname "$0")" && pwd)
src=$here/third_party/ffmpeg-5.1.9
[ -x "$src/configure" ] || { echo "build-ffmpeg: unpack ffmpeg-5.1.9.tar.xz as $src (docs/android.md)"; exit 1; }
api=24  # the app's minSdk
case "$(uname -s)" in
  Linux) host=linux-x86_64 ;;
  Darwin) host=darwin-x86_64 ;;
  *) echo "build-ffmpeg: run it on Linux or macOS"; exit 1 ;;
esac
llvm=$ANDROID_NDK_HOME/toolchains/llvm/prebuilt/$host
jobs=$(getconf _NPROCESSORS_ONLN 2>/dev/null || echo 2)
for abi in arm64-v8a armeabi-v7a x86_64; do
  extra=()
  case $abi in
    arm64-v8a) arch=aarch64 cpu=armv8-a triple=aarch64-linux-android ;;
    armeabi-v7a) arch=arm cpu=armv7-a triple=armv7a-linux-androideabi ;;
    # The emulator's. FFmpeg's x86 assembly needs nasm and leaves text relocations, which
    # Android refuses: plain C there.
    x86_64) arch=x86_64 cpu=x86-64 triple=x86_64-linux-android extra=(--disable-x86asm) ;;
  esac
  out=$src/android/$abi
  work=$(mktemp -d)
  echo "build-ffmpeg: $abi"
  (
    cd "$work"
    "$src/configure" --prefix="$out" --target-os=android --arch=$arch --cpu=$cpu --enable-cross-compile \
      --cc="$llvm/bin/$triple$api-clang" --cxx="$llvm/bin/$triple$api-clang++" \
      --ar="$llvm/bin/llvm-ar" --nm="$llvm/bin/llvm-nm" --ranlib="$llvm/bin/llvm-ranlib" \
      --strip="$llvm/bin/llvm-strip" --sysroot="$llvm/sysroot" \
      --enable-pic --enable-static --disable-shared --disable-programs --disable-doc --disable-debug \
      --disable-avdevice --disable-avfilter --disable-network --disable-iconv --disable-vulkan \
      --disable-everything --enable-protocol=file --enable-demuxer=mov \
      --enable-decoder=mpeg4,h264,aac --enable-parser=mpeg4video,h264,aac "${extra[@]}"
    make -j"$jobs"
    make install
  )
  rm -rf "$work"
done
echo "build-ffmpeg: done; libraries in $src/android/"
