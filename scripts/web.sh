#!/usr/bin/env bash
# Builds the game for the web (WebAssembly + WebGL 2) into build-web/site, a folder of static
# files (html, js, wasm, data), and serves it on http://127.0.0.1:8080/. --build-only builds
# only; --port N serves on another port. Installs what it needs from Debian when it is
# missing; the libraries are built once into ${XDG_CACHE_HOME:-~/.cache}/tollberry/web.
set -euo pipefail
cd "$(dirname "$0")/.."
serve=1
port=8080
while [ $# -gt 0 ]; do
  case "$1" in
    --build-only) serve=0 ;;
    --port) port="$2"; shift ;;
    *) echo "web.sh: unknown option $1 (use --build-only or --port N)" >&2; exit 2 ;;
  esac
  shift
done
packages=(emscripten dpkg-dev xz-utils cmake make python3 ccache fonts-noto-core
  fonts-material-design-icons-iconfont iso-flags-png-320x240 fonttools libstb-dev nlohmann-json3-dev
  libspdlog-dev libfmt-dev libcli11-dev libglm-dev debian-archive-keyring)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "web: installing ${missing[*]}"
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
# Debian's emscripten finds its optimizer's parser among Debian's node modules.
export NODE_PATH=/usr/share/nodejs
deps="$(./scripts/web_deps.sh)"
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release -DTOLLBERRY_WEB_DEPS="$deps" \
  "${launcher[@]}" >/dev/null
cmake --build build-web -j "${TOLLBERRY_WEB_JOBS:-4}" --target tollberry
echo "web: the site is in build-web/site"
if [ "$serve" = 1 ]; then
  exec python3 web/serve.py build-web/site --port "$port"
fi
