#!/usr/bin/env bash
# The game in a browser (WebAssembly). Usage: bash scripts/web.sh [setup|build|serve|test|size]
#   setup  installs Debian's Emscripten, Chromium and source-package tools, adds a deb-src entry
#          for the archive the machine already uses, and fetches playwright-core from npm
#   build  (the default) setup, the third-party libraries (cached in build/web/third_party),
#          then the game: build/web/bin/index.html with snooze-siege.{js,wasm,data}
#   serve  build, then serves build/web/bin on http://localhost:${SNOOZE_WEB_PORT:-8080}/
#   test   build, then the browser tests (tests/web) in headless Chromium on a phone viewport with
#          touch; their screenshots land in build/web/shots/
#   size   build, then prints the download size (raw, gzip, brotli)
set -euo pipefail
cd "$(dirname "$0")/.."
cmd=${1:-build}
[ $# -gt 0 ] && shift
out=build/web/bin
npm_dir=build/web/npm
export NODE_PATH=/usr/share/nodejs

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

setup() {
  local packages=(emscripten chromium dpkg-dev python3 brotli)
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
  bash scripts/web-deps.sh build/web/third_party
  # The data folder's generators run at build time, so a host build makes it (only those targets).
  cmake -S . -B build/web/host -G Ninja -DCMAKE_BUILD_TYPE=Release -DSNOOZE_BUILD_TESTS=OFF \
    -DSNOOZE_BUILD_BENCH=OFF >/dev/null
  cmake --build build/web/host -j "${SNOOZE_WEB_JOBS:-4}" --target snooze_assets >/dev/null
  cmake --preset web >/dev/null
  cmake --build --preset web -j "${SNOOZE_WEB_JOBS:-4}"
}

size() {
  local total_raw=0 total_gz=0 total_br=0
  printf '%-24s %10s %10s %10s\n' file raw gzip brotli
  for f in "$out"/index.html "$out"/snooze-siege.js "$out"/snooze-siege.wasm "$out"/snooze-siege.data; do
    local raw gz br
    raw=$(stat -c %s "$f")
    gz=$(gzip -9 -c "$f" | wc -c)
    br=$(brotli -c -q 11 "$f" | wc -c)
    total_raw=$((total_raw + raw))
    total_gz=$((total_gz + gz))
    total_br=$((total_br + br))
    printf '%-24s %10d %10d %10d\n' "$(basename "$f")" "$raw" "$gz" "$br"
  done
  printf '%-24s %10d %10d %10d\n' total "$total_raw" "$total_gz" "$total_br"
}

case "$cmd" in
  setup) setup ;;
  build) build ;;
  serve)
    build
    port=${SNOOZE_WEB_PORT:-8080}
    echo "web: http://localhost:$port/ (Ctrl-C stops)"
    exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$out"
    ;;
  test)
    build
    # The desktop side of the tables' comparison (tests/web/tables.test.js).
    cmake --preset dev >/dev/null
    cmake --build --preset dev -j "${SNOOZE_WEB_JOBS:-4}" --target snooze-table-numbers >/dev/null
    NODE_PATH="$PWD/$npm_dir/node_modules" SNOOZE_WEB_ROOT="$PWD/$out" SNOOZE_DESKTOP_BIN="$PWD/build/dev/bin" \
      node --test tests/web/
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
