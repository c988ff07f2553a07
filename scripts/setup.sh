#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the tests and the window need, only when one is
# missing, so a second run costs nothing. Uses sudo when not root. With --tests it also installs
# what only the tests need: Debian's clickhouse-server, for the analytics store's test (which
# starts a server of its own; the system's service is not started by the install) and Debian's
# Firefox ESR, which the web build's second browser test plays in.
set -euo pipefail
tests=0
if [ "${1:-}" = "--tests" ]; then tests=1; fi
packages=(g++ cmake make pkg-config clang-format libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libepoxy-dev
  libgl1-mesa-dri libegl-dev libgles-dev xvfb xauth xdotool libstb-dev fonts-noto-core
  libbullet-dev libsqlite3-dev nlohmann-json3-dev libspdlog-dev libfmt-dev libcli11-dev
  libglm-dev libgtest-dev libgmock-dev libbenchmark-dev iso-flags-png-320x240 clang libclang-rt-14-dev fonts-material-design-icons-iconfont
  libcurl4-openssl-dev libcpp-httplib-dev ccache desktop-file-utils appstream dpkg-dev
  chromium nodejs)
test_packages=(clickhouse-server firefox-esr)
missing=()
missing_tests=()
if [ "$tests" = 1 ]; then
  for p in "${test_packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing_tests+=("$p")
  done
fi
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# The browser test drives Chromium from Node; Debian's npm only when no npm came with Node.
command -v npm >/dev/null || missing+=(npm)
if [ ${#missing[@]} -eq 0 ] && [ ${#missing_tests[@]} -eq 0 ]; then
  exit 0
fi
echo "setup: installing ${missing[*]} ${missing_tests[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
if [ ${#missing[@]} -gt 0 ]; then
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
if [ ${#missing_tests[@]} -gt 0 ]; then
  # The package would start a system-wide server on ports 8123 and 9000; the test needs none.
  # A policy-rc.d that refuses service starts, for this install only (one already there stays).
  policy=/usr/sbin/policy-rc.d
  made_policy=0
  if [ ! -e "$policy" ]; then
    printf '#!/bin/sh\nexit 101\n' | $sudo tee "$policy" >/dev/null
    $sudo chmod 755 "$policy"
    made_policy=1
  fi
  status=0
  $sudo apt-get install -y -qq --no-install-recommends "${missing_tests[@]}" >/dev/null || status=$?
  if [ "$made_policy" = 1 ]; then $sudo rm -f "$policy"; fi
  exit "$status"
fi
