#!/usr/bin/env bash
# Builds the third-party libraries for the browser build as static WebAssembly libraries, from
# Debian's source packages of the same versions the desktop build links (SDL2 and its image,
# font and sound libraries, FreeType, Box2D, fmt, spdlog, nlohmann-json, CLI11, zlib, zstd).
#   bash scripts/web-deps.sh [PREFIX_ROOT]     builds (or finds built) the libraries
#   bash scripts/web-deps.sh --where           prints the default PREFIX_ROOT
# The default PREFIX_ROOT is a cache outside the clone, one folder per set of versions
# (${XDG_CACHE_HOME:-~/.cache}/snooze-siege/web-<Emscripten version>-<hash of the library
# versions and of this script>), so every clone and every later run on the machine reuses it.
# Everything lands under PREFIX_ROOT: src/ (the unpacked sources), build/, prefix/ (what the
# game links) and stamps/. A library whose stamp names the same version is not built again,
# so a second run takes seconds. Emscripten's own library ports download from the internet;
# none of them is used.
set -euo pipefail
cd "$(dirname "$0")/.."
script=$PWD/scripts/web-deps.sh
jobs=${SNOOZE_WEB_JOBS:-4}
# emcc runs its JavaScript tools on Node; Debian keeps their modules (acorn) here.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
toolchain=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake

# Debian source package, and the binary package whose installed version picks the source.
libs=(
  "freetype libfreetype-dev"
  "libsdl2 libsdl2-dev"
  "libsdl2-image libsdl2-image-dev"
  "libsdl2-ttf libsdl2-ttf-dev"
  "libsdl2-mixer libsdl2-mixer-dev"
  "box2d libbox2d-dev"
  "fmtlib libfmt-dev"
  "spdlog libspdlog-dev"
  "nlohmann-json3 nlohmann-json3-dev"
  "cli11 libcli11-dev"
  "zlib zlib1g-dev"
  "libzstd libzstd-dev"
)

# The version of a binary package as installed, else apt's candidate.
version_of() {
  local v
  v=$(dpkg-query -W -f='${Version}' "$1" 2>/dev/null || true)
  [ -n "$v" ] || v=$(apt-cache policy "$1" | awk '/Candidate:/ {print $2}')
  echo "$v"
}

# The cache folder for this machine's versions: a new Emscripten, library or build recipe
# gets a folder of its own (the old ones can be deleted by hand).
default_root() {
  local versions="emscripten $(version_of emscripten)" entry name binary
  for entry in "${libs[@]}"; do
    read -r name binary <<<"$entry"
    versions+=" $name $(version_of "$binary")"
  done
  local hash
  hash=$( (echo "$versions"; cat "$script") | sha256sum | cut -c1-12)
  echo "${XDG_CACHE_HOME:-$HOME/.cache}/snooze-siege/web-$(version_of emscripten | sed 's/[^0-9A-Za-z.]/_/g')-$hash"
}

if [ "${1:-}" = "--where" ]; then
  default_root
  exit 0
fi
root=$(realpath -m "${1:-$(default_root)}")
src=$root/src
bld=$root/build
prefix=$root/prefix
stamps=$root/stamps
mkdir -p "$src" "$bld" "$prefix" "$stamps"
# Two clones building at once on one machine share the folder: one builds, the other waits.
exec 9>"$root/.lock"
flock 9

# Unpacks a source package once into src/<name>-<version>/; prints that folder.
fetch() {
  local name=$1 version=$2
  if [ ! -f "$stamps/.fetch-$name-$version" ] || [ ! -d "$src/$name-$version" ]; then
    local work=$src/.work-$name
    rm -rf "$work" && mkdir -p "$work"
    (cd "$work" && apt-get source -qq "$name=$version" >/dev/null 2>&1) || {
      echo "web-deps: apt-get source $name=$version failed (is a deb-src entry set up? bash scripts/web.sh setup)" >&2
      return 1
    }
    local unpacked
    unpacked=$(find "$work" -maxdepth 1 -mindepth 1 -type d | head -1)
    rm -rf "$src/$name-$version"
    mv "$unpacked" "$src/$name-$version"
    rm -rf "$work"
    touch "$stamps/.fetch-$name-$version"
  fi
  echo "$src/$name-$version"
}

# Configures, builds and installs one CMake project into the prefix.
cmake_build() {
  local name=$1 dir=$2
  shift 2
  emcmake cmake -S "$dir" -B "$bld/$name" -G Ninja -Wno-dev \
    -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DCMAKE_C_FLAGS="-O2" -DCMAKE_CXX_FLAGS="-O2 -fexceptions" "$@" >"$bld/$name.configure.log" 2>&1 || {
    echo "web-deps: configuring $name failed; see $bld/$name.configure.log" >&2
    tail -20 "$bld/$name.configure.log" >&2
    return 1
  }
  cmake --build "$bld/$name" -j "$jobs" >"$bld/$name.build.log" 2>&1 || {
    echo "web-deps: building $name failed; see $bld/$name.build.log" >&2
    tail -30 "$bld/$name.build.log" >&2
    return 1
  }
  cmake --install "$bld/$name" >"$bld/$name.install.log" 2>&1
}

sdl_dirs=(-DSDL2_DIR="$prefix/lib/cmake/SDL2")

build_one() {
  local name=$1 dir=$2
  case "$name" in
    freetype)
      cmake_build "$name" "$dir" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
        -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON ;;
    libsdl2)
      # No threads (a browser page without cross-origin isolation has none), no GL: the game
      # draws through SDL's software-backed 2D renderer onto the canvas.
      cmake_build "$name" "$dir" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF \
        -DSDL_THREADS=OFF ;;
    libsdl2-image)
      # The game's pictures are SVG and PNG: SDL_image's own SVG reader and stb_image, nothing else.
      cmake_build "$name" "$dir" "${sdl_dirs[@]}" -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
        -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=OFF \
        -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_SVG=ON ;;
    libsdl2-ttf)
      cmake_build "$name" "$dir" "${sdl_dirs[@]}" -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF \
        -DSDL2TTF_HARFBUZZ=OFF -Dfreetype_DIR="$prefix/lib/cmake/freetype" ;;
    libsdl2-mixer)
      # The browser's music and sounds are Ogg Vorbis (a tenth of the WAV the desktop reads),
      # decoded by the reader SDL_mixer carries in its own source; WAV stays readable.
      cmake_build "$name" "$dir" "${sdl_dirs[@]}" -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF \
        -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF \
        -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_WAVE=ON ;;
    box2d)
      # The step profiler's timer stays out: the game links one that does not read the clock.
      sed -i 's|^\(\s*\)common/b2_timer.cpp|\1# common/b2_timer.cpp (the game links its own)|' "$dir/src/CMakeLists.txt"
      cmake_build "$name" "$dir" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF ;;
    fmtlib)
      cmake_build "$name" "$dir" -DFMT_TEST=OFF -DFMT_DOC=OFF ;;
    spdlog)
      cmake_build "$name" "$dir" -DSPDLOG_FMT_EXTERNAL=ON -DSPDLOG_BUILD_EXAMPLE=OFF -DSPDLOG_BUILD_TESTS=OFF \
        -DSPDLOG_NO_THREAD_ID=ON -Dfmt_DIR="$prefix/lib/cmake/fmt" ;;
    nlohmann-json3)
      cmake_build "$name" "$dir" -DJSON_BuildTests=OFF ;;
    zlib)
      # zlib's CMake script insists on its shared library too: its own configure makes the
      # static one alone, in a copy of the sources. Its names carry a z_ prefix (set in the
      # installed zconf.h, so our code calls them by it): FreeType's gzip reader links a
      # zlib copy of its own under the plain names. Its message table is not covered by the
      # prefix, so it is renamed inside zlib's own sources.
      rm -rf "${bld:?}/$name" && cp -r "$dir" "$bld/$name"
      (cd "$bld/$name" && CFLAGS="-O3 -Dz_errmsg=z_snooze_errmsg" emconfigure ./configure --static --zprefix \
        --prefix="$prefix" >"$bld/$name.configure.log" 2>&1 &&
        emmake make -j "$jobs" libz.a >"$bld/$name.build.log" 2>&1 &&
        emmake make install >"$bld/$name.install.log" 2>&1) || {
        echo "web-deps: building zlib failed; see $bld/$name.*.log" >&2
        return 1
      } ;;
    libzstd)
      cmake_build "$name" "$dir/build/cmake" -DZSTD_BUILD_PROGRAMS=OFF -DZSTD_BUILD_SHARED=OFF \
        -DZSTD_BUILD_STATIC=ON -DZSTD_BUILD_TESTS=OFF -DZSTD_MULTITHREAD_SUPPORT=OFF -DZSTD_LEGACY_SUPPORT=OFF ;;
    cli11)
      cmake_build "$name" "$dir" -DCLI11_BUILD_TESTS=OFF -DCLI11_BUILD_EXAMPLES=OFF -DCLI11_BUILD_DOCS=OFF ;;
  esac
}

for entry in "${libs[@]}"; do
  read -r name binary <<<"$entry"
  version=$(version_of "$binary")
  if [ -z "$version" ]; then
    echo "web-deps: no version known for $binary" >&2
    exit 1
  fi
  if [ "$(cat "$stamps/$name" 2>/dev/null || true)" = "$version" ]; then
    continue
  fi
  echo "web-deps: $name $version"
  start=$SECONDS
  dir=$(fetch "$name" "$version")
  rm -rf "${bld:?}/$name"
  build_one "$name" "$dir"
  echo "$version" >"$stamps/$name"
  echo "web-deps: $name built in $((SECONDS - start)) s"
done
echo "web-deps: libraries ready in $prefix"
