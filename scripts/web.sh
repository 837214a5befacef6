#!/usr/bin/env bash
# The game in a browser (WebAssembly). Usage: bash scripts/web.sh [setup|build|serve [--lan]|test|size]
#   setup  installs Debian's Emscripten, Chromium, font and sound tools and source-package tools,
#          adds a deb-src entry for the archive the machine already uses, and fetches
#          playwright-core from npm
#   build  (the default) setup, the third-party libraries (built once per version into a cache
#          outside the clone: bash scripts/web-deps.sh --where), the browser's data folder (Ogg
#          sounds, the font cut to the game's characters), then the game, and the site a server
#          sends: build/web/site/ (index.html, content-named snooze-siege.<hash>.{js,wasm,data},
#          the service worker, the manifest and icons, each with its .br and .gz copy)
#   serve  build, then serves build/web/site on http://localhost:${SNOOZE_WEB_PORT:-8080}/
#          (--lan: on every interface, printing the addresses a phone on the same network opens)
#   test   build, then the browser tests (tests/web) in headless Chromium on a phone viewport with
#          touch; their screenshots land in build/web/shots/
#   size   build, then prints the download size (raw, gzip, brotli) of what a first visit loads
set -euo pipefail
cd "$(dirname "$0")/.."
cmd=${1:-build}
[ $# -gt 0 ] && shift
out=build/web/bin
site=build/web/site
npm_dir=build/web/npm
export NODE_PATH=/usr/share/nodejs
# Debian's Python, which has fonttools (a pyenv or virtualenv python3 on PATH may not).
py=/usr/bin/python3

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

setup() {
  local packages=(emscripten chromium dpkg-dev python3 brotli fonttools vorbis-tools librsvg2-bin)
  local missing=()
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  local updated=0
  if [ ${#missing[@]} -gt 0 ]; then
    echo "web: installing ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    as_root apt-get update -qq
    updated=1
    as_root apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
  fi
  # apt-get source needs a deb-src entry: the same archive as the machine's own deb entries.
  local have_src
  have_src=$(grep -rhsE '^(Types:.*deb-src|deb-src )' /etc/apt/sources.list /etc/apt/sources.list.d/ || true)
  if [ -z "$have_src" ]; then
    local deb822=/etc/apt/sources.list.d/debian.sources
    if [ -f "$deb822" ]; then
      sed 's/^Types: *deb *$/Types: deb-src/' "$deb822" | as_root tee /etc/apt/sources.list.d/snooze-deb-src.sources >/dev/null
    elif [ -f /etc/apt/sources.list ]; then
      grep -E '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' |
        as_root tee /etc/apt/sources.list.d/snooze-deb-src.list >/dev/null
    fi
    as_root apt-get update -qq
    updated=1
  fi
  if ! apt-cache showsrc libsdl2 >/dev/null 2>&1 || [ -z "$(apt-cache showsrc libsdl2 2>/dev/null)" ]; then
    [ "$updated" = 1 ] || as_root apt-get update -qq
  fi
  if [ ! -f "$npm_dir/node_modules/playwright-core/package.json" ]; then
    mkdir -p "$npm_dir"
    cp tests/web/package.json "$npm_dir/package.json"
    (cd "$npm_dir" && npm install --no-audit --no-fund --loglevel=error >/dev/null)
  fi
}

build() {
  bash scripts/setup-debian.sh
  setup
  local deps
  deps=$(bash scripts/web-deps.sh --where)
  bash scripts/web-deps.sh "$deps"
  # The data folder's generators run at build time, so a host build makes it (only those targets).
  cmake -S . -B build/web/host -G Ninja -DCMAKE_BUILD_TYPE=Release -DSNOOZE_BUILD_TESTS=OFF \
    -DSNOOZE_BUILD_BENCH=OFF >/dev/null
  cmake --build build/web/host -j "${SNOOZE_WEB_JOBS:-4}" --target snooze_assets >/dev/null
  "$py" scripts/web-assets.py build/web/host/bin/assets build/web/assets .
  cmake --preset web -DSNOOZE_WEB_DEPS="$deps/prefix" -DSNOOZE_WEB_ASSETS="$PWD/build/web/assets" >/dev/null
  cmake --build --preset web -j "${SNOOZE_WEB_JOBS:-4}"
  "$py" scripts/web-site.py "$out" app/web "$site"
}

# What a first visit downloads, as the server sends it: the page, the game's three files, the
# manifest and the service worker.
size() {
  local total_raw=0 total_gz=0 total_br=0
  printf '%-32s %10s %10s %10s\n' file raw gzip brotli
  for f in "$site"/index.html "$site"/snooze-siege.*.js "$site"/snooze-siege.*.wasm "$site"/snooze-siege.*.data \
    "$site"/manifest.webmanifest "$site"/sw.js; do
    local raw gz br
    raw=$(stat -c %s "$f")
    gz=$(stat -c %s "$f.gz")
    br=$(stat -c %s "$f.br")
    total_raw=$((total_raw + raw))
    total_gz=$((total_gz + gz))
    total_br=$((total_br + br))
    printf '%-32s %10d %10d %10d\n' "$(basename "$f")" "$raw" "$gz" "$br"
  done
  printf '%-32s %10d %10d %10d\n' total "$total_raw" "$total_gz" "$total_br"
  # Inside the data file: the largest packed files (brotli each), what to look at first.
  echo "largest files in the data (brotli):"
  find build/web/assets -type f -printf '%p\n' | while read -r f; do
    printf '%10d  %s\n' "$(brotli -c -q 9 "$f" | wc -c)" "${f#build/web/assets/}"
  done | sort -rn | head -8
}

case "$cmd" in
  setup) setup ;;
  build) build ;;
  serve)
    build
    exec "$py" scripts/web-serve.py "$site" "$@"
    ;;
  test)
    build
    # The desktop side of the tables' comparison (tests/web/tables.test.js).
    cmake --preset dev >/dev/null
    cmake --build --preset dev -j "${SNOOZE_WEB_JOBS:-4}" --target snooze-table-numbers >/dev/null
    # One file after another: the timing checks must not share the machine with each other.
    failed=0
    for f in tests/web/*.test.js; do
      NODE_PATH="$PWD/$npm_dir/node_modules" SNOOZE_WEB_ROOT="$PWD/$out" SNOOZE_WEB_SITE="$PWD/$site" \
        SNOOZE_DESKTOP_BIN="$PWD/build/dev/bin" node --test "$f" || failed=1
    done
    exit "$failed"
    ;;
  size)
    build >/dev/null
    size
    ;;
  *)
    echo "web.sh: unknown command '$cmd' (setup, build, serve, test, size)" >&2
    exit 2
    ;;
esac
