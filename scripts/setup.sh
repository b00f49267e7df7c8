#!/usr/bin/env bash
# Installs the Debian 12 packages the project builds and tests with.
# Skips apt entirely when everything is already there, so re-runs are quick.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev libc++-dev libc++abi-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libbullet-dev librecast-dev libbox2d-dev
  libsdl2-dev libepoxy-dev libgl1-mesa-dri libglx-mesa0 libegl-mesa0 libgles-dev libimgui-dev
  libopenal-dev libsndfile1-dev
  libstb-dev libtinygltf-dev libfreetype-dev fonts-dejavu-core
  nlohmann-json3-dev libsqlite3-dev
  libavformat-dev libavcodec-dev libswscale-dev libswresample-dev libavutil-dev
  xvfb xauth python3
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
sudo_cmd=""
if [ "$(id -u)" -ne 0 ]; then sudo_cmd="sudo"; fi
echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$sudo_cmd apt-get update -qq
$sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}"
