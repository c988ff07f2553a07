#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the tests and the window need, only when one is
# missing, so a second run costs nothing. Uses sudo when not root.
set -euo pipefail
packages=(g++ cmake make pkg-config clang-format libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libepoxy-dev
  libgl1-mesa-dri libegl-dev libgles-dev xvfb xauth xdotool libstb-dev fonts-noto-core
  libbullet-dev libsqlite3-dev nlohmann-json3-dev libspdlog-dev libfmt-dev libcli11-dev
  libglm-dev libgtest-dev libgmock-dev libbenchmark-dev iso-flags-png-320x240 clang libclang-rt-14-dev fonts-material-design-icons-iconfont
  libcurl4-openssl-dev libcpp-httplib-dev ccache desktop-file-utils appstream dpkg-dev)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
echo "setup: installing ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
