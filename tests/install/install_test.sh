#!/usr/bin/env bash
# The game installs, moves and still runs: installs the build into a temporary prefix, moves the
# whole prefix, starts the moved game headless for a few frames, proves every level against the
# installed content, validates the desktop entry and the AppStream metadata, and checks that a
# lone executable with no content says where it looked.
#   tests/install/install_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "install test: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$tmp/first" --strip >/dev/null
mv "$tmp/first" "$tmp/moved"
prefix="$tmp/moved"
game="$prefix/games/tollberry"
[ -x "$game" ] || fail "no executable at games/tollberry"
for f in share/tollberry/localization.json share/tollberry/levels/Level20.json \
  share/applications/tollberry.desktop share/metainfo/io.github.tollberry.Tollberry.metainfo.xml \
  share/icons/hicolor/48x48/apps/tollberry.png share/icons/hicolor/scalable/apps/tollberry.svg; do
  [ -f "$prefix/$f" ] || fail "missing $f"
done

# Nothing of this machine's source tree is compiled in.
if grep -qaF "$source/content" "$game"; then fail "the executable names $source/content"; fi

"$game" --version | grep -Eq '^tollberry [0-9]+\.[0-9]+\.[0-9]+ \(commit [0-9a-z-]+\)$' ||
  fail "--version printed: $("$game" --version)"

# The moved game plays: run from another folder, with no data dirs that could hold content.
out=$(cd "$tmp" && XDG_DATA_DIRS="$tmp/none" SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
  "$game" --headless --level 3 --frames 120 --data-dir "$tmp/saves" 2>&1) ||
  fail "the moved game failed: $out"
grep -q "Headless: level 3 loaded" <<<"$out" || fail "the moved game loaded no level: $out"
if grep -q "\[error\]" <<<"$out"; then fail "the moved game logged an error: $out"; fi

# Every level is proven against the installed content.
TOLLBERRY_CONTENT="$prefix/share/tollberry" "$build/level_checker" --search-only >/dev/null ||
  fail "the level checker failed on the installed content"

# A lone executable names every place it looked in, and stops.
mkdir -p "$tmp/lonely/bin"
cp "$game" "$tmp/lonely/bin/"
set +e
lonely=$(XDG_DATA_DIRS="$tmp/none" "$tmp/lonely/bin/tollberry" --headless --frames 1 \
  --data-dir "$tmp/saves2" 2>&1)
code=$?
set -e
[ "$code" -ne 0 ] || fail "a game without content exited 0"
grep -q "No game content found; looked in $tmp/lonely/bin/content, .*$tmp/none/tollberry" <<<"$lonely" ||
  fail "a game without content said: $lonely"

if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$prefix/share/applications/tollberry.desktop"
else
  echo "install test: desktop-file-validate missing, entry not validated" >&2
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$prefix/share/metainfo/io.github.tollberry.Tollberry.metainfo.xml" >/dev/null
else
  echo "install test: appstreamcli missing, metadata not validated" >&2
fi
echo "install test: installed, moved, ran, proved and validated"
