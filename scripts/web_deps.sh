#!/usr/bin/env bash
# Builds the web build's libraries (SDL2, SQLite, FreeType, HarfBuzz, SDL2_ttf, SDL2_mixer,
# Bullet) from Debian's source packages with emscripten, once, into a cache folder outside the
# clone keyed by their versions and the flags, and prints that folder's install prefix.
# The sources come through apt-get source with a private sources list and state folder: the
# system's apt configuration is never changed. Nothing is fetched from anywhere but Debian.
set -euo pipefail
cache="${XDG_CACHE_HOME:-$HOME/.cache}/tollberry/web"
apt_dir="$cache/apt"
mkdir -p "$apt_dir/lists/partial" "$apt_dir/archives/partial"
suite="$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")"
keyring=/usr/share/keyrings/debian-archive-keyring.gpg
echo "deb-src [signed-by=$keyring] http://deb.debian.org/debian $suite main" >"$apt_dir/sources.list"
apt_opts=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o "Dir::Etc::SourceParts=/dev/null"
  -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache::Archives=$apt_dir/archives"
  -o "Dir::State::Status=/var/lib/dpkg/status" -o "Debug::NoLocking=1")
log() { echo "web-deps: $*" >&2; }

sources=(libsdl2 sqlite3 freetype harfbuzz libsdl2-ttf libsdl2-mixer bullet)
if ! ls "$apt_dir/lists/"*Sources* >/dev/null 2>&1; then
  log "reading Debian's source index"
  apt-get "${apt_opts[@]}" -qq update >&2
fi
versions=""
for s in "${sources[@]}"; do
  v="$(apt-cache "${apt_opts[@]}" showsrc --only-source "$s" | sed -n 's/^Version: //p' | head -1)"
  [ -n "$v" ] || { log "no source package $s in Debian's index"; exit 1; }
  versions+="$s=$v "
done
# Every library is built the same way; a change here makes a new folder, never a stale mix.
# The game's services run their HTTP exchanges on threads, so everything is built for them.
cflags="-O2 -pthread"
emver="$(emcc --version | head -1)"
# This script is the recipe: a change to it builds the libraries again.
recipe="$(sha256sum "$0" | cut -c1-16)"
key="$(printf '%s|%s|%s|%s' "$versions" "$cflags" "$emver" "$recipe" | sha256sum | cut -c1-16)"
root="$cache/deps-$key"
prefix="$root/prefix"
if [ -f "$root/done" ]; then
  echo "$prefix"
  exit 0
fi
# The unpacked sources depend only on the versions, so a change of flags fetches nothing.
fetched="$cache/src-$(printf '%s' "$versions" | sha256sum | cut -c1-16)"
if [ ! -f "$fetched/done" ]; then
  rm -rf "$fetched"
  mkdir -p "$fetched"
  for s in "${sources[@]}"; do
    log "fetching $s"
    (cd "$fetched" && apt-get "${apt_opts[@]}" -qq source "$s") >"$fetched/$s.log" 2>&1 ||
      { cat "$fetched/$s.log" >&2; exit 1; }
  done
  touch "$fetched/done"
fi
log "building the libraries into $root (once; later runs reuse it)"
rm -rf "$root"
mkdir -p "$root/src" "$prefix/lib" "$prefix/include"
find "$fetched" -maxdepth 1 -mindepth 1 -type d -exec cp -a {} "$root/src/" \;
srcdir() { find "$root/src" -maxdepth 1 -mindepth 1 -type d -iname "$1*" | head -1; }
jobs="${TOLLBERRY_WEB_JOBS:-4}"
export NODE_PATH=/usr/share/nodejs
cm() { emcmake cmake -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_FLAGS="$cflags" -DCMAKE_CXX_FLAGS="$cflags" \
  -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
  -DBUILD_SHARED_LIBS=OFF "$@" >/dev/null; }
step() {
  local name="$1"
  shift
  log "building $name"
  local rc=0
  # In a subshell of its own, where a failing command stops the step (inside an if it would not).
  set +e
  (
    set -e
    "$@"
  ) >"$root/src/$name.log" 2>&1
  rc=$?
  set -e
  if [ "$rc" -ne 0 ]; then
    tail -40 "$root/src/$name.log" >&2
    log "$name failed; the whole log is $root/src/$name.log"
    exit 1
  fi
}

build_sdl2() {
  cd "$(srcdir libsdl2-2)"
  cm -S . -B web -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
  cmake --build web -j "$jobs" && cmake --install web
}
build_sqlite() {
  cd "$(srcdir sqlite3)"
  # The amalgamation is made natively; only the one C file goes through emcc.
  ./configure >/dev/null && make sqlite3.c >/dev/null
  emcc $cflags -DSQLITE_THREADSAFE=1 -DSQLITE_OMIT_LOAD_EXTENSION -c sqlite3.c -o sqlite3.o
  emar rcs "$prefix/lib/libsqlite3.a" sqlite3.o
  cp sqlite3.h sqlite3ext.h "$prefix/include/"
}
build_harfbuzz() {
  cd "$(srcdir harfbuzz)"
  # With its FreeType glue, which SDL2_ttf shapes through.
  em++ $cflags -DHAVE_FREETYPE -I"$prefix/include/freetype2" -c src/harfbuzz.cc -o harfbuzz.o
  emar rcs "$prefix/lib/libharfbuzz.a" harfbuzz.o
  mkdir -p "$prefix/include/harfbuzz"
  cp src/hb*.h "$prefix/include/harfbuzz/"
}
build_freetype() {
  cd "$(srcdir freetype)"
  cm -S . -B web -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
  cmake --build web -j "$jobs" && cmake --install web
}
build_ttf() {
  cd "$(srcdir libsdl2-ttf)"
  cm -S . -B web -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=ON -DSDL2TTF_SAMPLES=OFF \
    -DFREETYPE_LIBRARY="$prefix/lib/libfreetype.a" -DFREETYPE_INCLUDE_DIRS="$prefix/include/freetype2" \
    -Dharfbuzz_LIBRARY="$prefix/lib/libharfbuzz.a" -Dharfbuzz_INCLUDE_DIR="$prefix/include/harfbuzz" \
    -DSDL2_DIR="$prefix/lib/cmake/SDL2"
  cmake --build web -j "$jobs" && cmake --install web
}
build_mixer() {
  cd "$(srcdir libsdl2-mixer)"
  # Our sounds are synthesized WAV: no decoder libraries.
  cm -S . -B web -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_CMD=OFF \
    -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF \
    -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVE=ON -DSDL2_DIR="$prefix/lib/cmake/SDL2"
  cmake --build web -j "$jobs" && cmake --install web
}
build_bullet() {
  cd "$(srcdir bullet)"
  # Collision detection and its maths are all the game uses.
  for lib in LinearMath BulletCollision; do
    mkdir -p "web/$lib"
    (cd "web/$lib" && for f in ../../src/$lib/*.cpp ../../src/$lib/*/*.cpp; do
      [ -f "$f" ] && echo "$f"
    done | xargs -P "$jobs" -I{} sh -c 'em++ '"$cflags"' -I../../src -c "{}" -o "$(echo "{}" | sed "s|^\.\./\.\./src/||; s|/|_|g").o"')
    emar rcs "$prefix/lib/lib$lib.a" web/$lib/*.o
  done
  mkdir -p "$prefix/include/bullet"
  (cd src && find . -name '*.h' -exec cp --parents {} "$prefix/include/bullet/" \;)
}
step sdl2 build_sdl2
step sqlite build_sqlite
step freetype build_freetype
step harfbuzz build_harfbuzz
step sdl2_ttf build_ttf
step sdl2_mixer build_mixer
step bullet build_bullet
echo "$versions" >"$root/versions"
touch "$root/done"
log "libraries ready"
echo "$prefix"
