#!/usr/bin/env bash
# The Debian package: built by CPack from the build, it names the libraries the game really
# needs and what it loads at run time, and the game unpacked from it runs headless.
#   tests/install/deb_test.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "deb test: $*" >&2; exit 1; }

(cd "$build" && cpack -G DEB -B "$tmp/out" >/dev/null) || fail "cpack failed"
deb=$(ls "$tmp"/out/tollberry_*.deb 2>/dev/null | head -1)
[ -n "$deb" ] || fail "no tollberry_*.deb made"
depends=$(dpkg-deb -f "$deb" Depends)
for needed in libsdl2-2.0-0 libsdl2-ttf-2.0-0 libsdl2-mixer-2.0-0 libsqlite3-0 libepoxy0 \
  libgl1 fonts-noto-core fonts-material-design-icons-iconfont iso-flags-png-320x240; do
  grep -q "$needed" <<<"$depends" || fail "Depends lacks $needed: $depends"
done
[ "$(dpkg-deb -f "$deb" Section)" = "games" ] || fail "section is not games"
dpkg-deb -c "$deb" >"$tmp/contents"
grep -q "./usr/games/tollberry$" "$tmp/contents" || fail "no /usr/games/tollberry"
grep -q "./usr/share/applications/tollberry.desktop$" "$tmp/contents" || fail "no menu entry"

dpkg-deb -x "$deb" "$tmp/root"
game="$tmp/root/usr/games/tollberry"
"$game" --version >/dev/null || fail "the packaged game cannot print its version"
out=$(XDG_DATA_DIRS="$tmp/none" SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
  "$game" --headless --level 2 --frames 60 --data-dir "$tmp/saves" 2>&1) ||
  fail "the packaged game failed: $out"
grep -q "Headless: level 2 loaded" <<<"$out" || fail "the packaged game loaded no level: $out"
echo "deb test: $(basename "$deb") ($(du -k "$deb" | cut -f1) KiB), Depends: $depends"
