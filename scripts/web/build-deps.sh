#!/usr/bin/env bash
# build-deps.sh WEB_BUILD — builds the libraries the web page links, from Debian's source packages,
# with Emscripten, into WEB_BUILD/deps/prefix. Each library is built once (a stamp file per
# library); a later run with everything stamped does nothing.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
WEB_BUILD=${1:?usage: build-deps.sh WEB_BUILD}
source "$here/env.sh"

deps=$WEB_BUILD/deps
prefix=$deps/prefix
jobs=${JOBS:-$(nproc)}
mkdir -p "$deps/src" "$deps/build" "$deps/stamps" "$prefix"

# The flags every library shares with the game, so their objects link together.
export CFLAGS="-O2 -fexceptions"
export CXXFLAGS="-O2 -fexceptions"

unpack() { bash "$here/../debian-source.sh" "$1" "$deps/src/$1"; }

# CMake's configure checks (a header, a symbol, a compiler flag…) cost an Emscripten compile and
# link each, one after another: SDL2 alone has about 160, six minutes on two cores. Their answers
# for one source version and one Emscripten are kept in known-answers/ and given to CMake first,
# which then skips those checks. Any other version finds no file and runs the checks; its answers
# are left in $deps/answers/ (copy them into known-answers/ to keep them).
emcc_version=$(emcc -dumpversion)
answers_name() {
  local version
  version=$(dpkg-parsechangelog -l "$deps/src/$1/debian/changelog" -S Version | tr ':' '_')
  echo "${1}_${version}_emcc-${emcc_version}.cmake"
}

cmake_lib() {  # cmake_lib PACKAGE [SUBDIR] -- CMAKE_ARGS...
  local package=$1 sub=$2
  shift 3
  [ -f "$deps/stamps/$package" ] && return 0
  echo "web deps: building $package" >&2
  unpack "$package"
  rm -rf "$deps/build/$package"
  local known seed=()
  known=$(answers_name "$package")
  [ -f "$here/known-answers/$known" ] && seed=(-C "$here/known-answers/$known")
  emcmake cmake -S "$deps/src/$package/$sub" -B "$deps/build/$package" -G Ninja "${seed[@]}" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" >"$deps/build/$package.log" 2>&1 ||
    { tail -n 40 "$deps/build/$package.log" >&2; return 1; }
  if [ ${#seed[@]} -eq 0 ]; then
    mkdir -p "$deps/answers"
    bash "$here/record-answers.sh" "$deps/build/$package" "$deps/answers/$known"
  fi
  cmake --build "$deps/build/$package" -j "$jobs" >>"$deps/build/$package.log" 2>&1 &&
    cmake --install "$deps/build/$package" >>"$deps/build/$package.log" 2>&1 ||
    { tail -n 40 "$deps/build/$package.log" >&2; return 1; }
  touch "$deps/stamps/$package"
}

# Only what the page uses: no threads (the game runs on the browser's main thread), no haptics,
# sensors, power or HID devices.
cmake_lib libsdl2 . -- -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=ON \
  -DSDL_THREADS=OFF -DSDL_HAPTIC=OFF -DSDL_SENSOR=OFF -DSDL_POWER=OFF -DSDL_HIDAPI=OFF
cmake_lib freetype . -- -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
cmake_lib libsdl2-ttf . -- -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF
# Sprites are SVG and PNG; stb decodes PNG without libpng.
cmake_lib libsdl2-image . -- -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF \
  -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_SVG=ON -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF \
  -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF \
  -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_XCF=OFF \
  -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF
# The sounds are WAV files.
cmake_lib libsdl2-mixer . -- -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_CMD=OFF \
  -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MP3=OFF \
  -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVE=ON
cmake_lib box2d . -- -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF
cmake_lib pugixml . -- -DPUGIXML_BUILD_TESTS=OFF
cmake_lib fmtlib . -- -DFMT_TEST=OFF -DFMT_DOC=OFF
cmake_lib spdlog . -- -DSPDLOG_FMT_EXTERNAL=ON -DSPDLOG_BUILD_EXAMPLE=OFF -DSPDLOG_BUILD_TESTS=OFF
cmake_lib nlohmann-json3 . -- -DJSON_BuildTests=OFF -DJSON_Install=ON
# Header-only; the page's arguments go through the same command line as the desktop's.
cmake_lib cli11 . -- -DCLI11_BUILD_TESTS=OFF -DCLI11_BUILD_EXAMPLES=OFF -DCLI11_BUILD_DOCS=OFF

# SHA-1 and Base64 (nettle builds with its own configure script; no public-key part, so no GMP).
if [ ! -f "$deps/stamps/nettle" ]; then
  echo "web deps: building nettle" >&2
  unpack nettle
  rm -rf "$deps/build/nettle" && mkdir -p "$deps/build/nettle"
  (cd "$deps/build/nettle" &&
    emconfigure "$deps/src/nettle/configure" --prefix="$prefix" --host=x86_64-pc-linux-gnu \
      --disable-shared --enable-static --disable-assembler --disable-public-key --disable-documentation \
      --disable-openssl --disable-fat --disable-x86-aesni --disable-x86-sha-ni &&
    emmake make -j "$jobs" libnettle.a &&
    # Its install rules want autotools to regenerate files; the library and headers are all we need.
    mkdir -p "$prefix/lib" "$prefix/include/nettle" && cp libnettle.a "$prefix/lib/" &&
    cp "$deps/src/nettle"/*.h "$prefix/include/nettle/" && cp ./*.h "$prefix/include/nettle/") \
    >"$deps/build/nettle.log" 2>&1 || { tail -n 40 "$deps/build/nettle.log" >&2; exit 1; }
  touch "$deps/stamps/nettle"
fi
echo "web deps: ready in $prefix" >&2
