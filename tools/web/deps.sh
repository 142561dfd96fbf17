#!/usr/bin/env bash
# Builds the browser build's libraries (SDL2, SDL2_ttf with FreeType, SDL2_image,
# SDL2_mixer with its built-in Ogg Vorbis decoder, Box2D, GoogleTest) for WebAssembly from
# Debian's source packages, static, once. The result lives in the user's cache, in a
# folder named after the package versions, emcc's version and this recipe, so later runs
# (and CI on the same machine) reuse it. Prints that folder on its last line.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/env.sh"

# Source packages come from deb-src entries; add Debian's when the machine has none.
keystrike_src_list=/etc/apt/sources.list.d/keystrike-deb-src.sources
if ! apt-get source --print-uris -qq libsdl2 >/dev/null 2>&1; then
    if [[ ! -e $keystrike_src_list ]]; then
        codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
        echo "Adding Debian's source package list for $codename"
        printf 'Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: %s %s-updates\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
            "$codename" "$codename" | "${keystrike_sudo[@]}" tee "$keystrike_src_list" >/dev/null
    fi
    keystrike_apt update -qq
fi

packages=(libsdl2 freetype libsdl2-ttf libsdl2-image libsdl2-mixer box2d)
declare -A dsc
for p in "${packages[@]}"; do
    dsc[$p]=$(apt-get source --print-uris -qq "$p" | awk -F"'" '/\.dsc/{print $2}' | xargs basename)
done
gtest_version=$(dpkg-query -W -f='${Version}' libgtest-dev)
key_text="$(emcc --version | head -1) ${dsc[*]} gtest=$gtest_version $(sha256sum "$0" | cut -c1-16)"
key=$(echo "$key_text" | sha256sum | cut -c1-12)
cache="${XDG_CACHE_HOME:-$HOME/.cache}/keystrike"
prefix="$cache/wasm-deps-$key"
if [[ -f $prefix/.complete ]]; then
    echo "$prefix"
    exit 0
fi

echo "Building the WebAssembly libraries once into $prefix (${dsc[*]})" >&2
work="$cache/wasm-build-$key.$$"
rm -rf "$work" && mkdir -p "$work/src" "$work/prefix"
trap 'rm -rf "$work"' EXIT
jobs=${KEYSTRIKE_JOBS:-$(nproc)}

# CMake cannot run test programs to learn type sizes under emcc: preseed wasm32's.
cat >"$work/sizes.cmake" <<'SIZES'
set(HAVE_STDINT_H 1 CACHE INTERNAL "")
set(SIZEOF_VOIDP 4 CACHE INTERNAL "")
SIZES

# Every library as small as it goes: optimised for size, and kept as LLVM bitcode so that
# the game's link optimises it together with the game's code and drops what is never called
# (cmake/web.cmake links with -flto). The same flags as the game's (KEYSTRIKE_WEB_SIZE_FLAGS
# there).
size_flags="-Oz -DNDEBUG -flto"

build() {  # build NAME SOURCE_DIR [CMAKE OPTIONS...]
    local name=$1 src=$2; shift 2
    local t0=$SECONDS
    emcmake cmake -S "$src" -B "$work/build/$name" -G Ninja -C "$work/sizes.cmake" \
        -DCMAKE_BUILD_TYPE=MinSizeRel -DCMAKE_C_FLAGS_MINSIZEREL="$size_flags" \
        -DCMAKE_CXX_FLAGS_MINSIZEREL="$size_flags" -DCMAKE_INSTALL_PREFIX="$work/prefix" \
        -DCMAKE_PREFIX_PATH="$work/prefix" -DCMAKE_FIND_ROOT_PATH="$work/prefix" \
        -DBUILD_SHARED_LIBS=OFF "$@" >"$work/$name.log" 2>&1 \
        && cmake --build "$work/build/$name" -j "$jobs" >>"$work/$name.log" 2>&1 \
        && cmake --install "$work/build/$name" >>"$work/$name.log" 2>&1 \
        || { tail -40 "$work/$name.log" >&2; echo "building $name failed" >&2; exit 1; }
    echo "  $name: $((SECONDS - t0)) s" >&2
}

(cd "$work/src" && apt-get source -qq "${packages[@]}" >/dev/null 2>&1) \
    || { echo "apt-get source ${packages[*]} failed" >&2; exit 1; }
srcdir() { find "$work/src" -maxdepth 1 -type d -name "$1-[0-9]*" | head -1; }

# SDL without what the game never uses in a browser: joysticks, haptics, sensors, battery
# state, the offscreen EGL driver; surfaces blit through SDL's generic blitter except for
# the copies of 32-bit pixels that the picture loader uses; no run-length encoded or YUV
# surfaces. Built twice: the unit tests under node draw with SDL's software renderer
# (libSDL2-tests.a, which they link first, cmake/web.cmake), the game draws with WebGL
# alone (the page refuses to start without it), so its SDL has no software renderer and
# no blitters that blend.
sdl_options=(-DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF
             -DSDL_HIDAPI=OFF -DSDL_SENSOR=OFF -DSDL_POWER=OFF -DSDL_OFFSCREEN=OFF)
sdl_lean="-DSDL_HAVE_BLIT_0=0 -DSDL_HAVE_BLIT_1=0 -DSDL_HAVE_BLIT_AUTO=0 -DSDL_HAVE_RLE=0 -DSDL_HAVE_YUV=0"
build sdl2_tests "$(srcdir libsdl2)" "${sdl_options[@]}" -DCMAKE_C_FLAGS="$sdl_lean"
mv "$work/prefix/lib/libSDL2.a" "$work/prefix/lib/libSDL2-tests.a"
build sdl2 "$(srcdir libsdl2)" "${sdl_options[@]}" \
    -DCMAKE_C_FLAGS="$sdl_lean -DSDL_VIDEO_RENDER_SW=0 -DSDL_HAVE_BLIT_A=0"
# FreeType with the TrueType features the game's fonts use: they carry no hinting
# instructions, so FreeType hints them with its auto-hinter whether or not it has the
# bytecode interpreter, which is left out; no compressed (gzip, LZW, WOFF), variable,
# Macintosh or BDF fonts.
ftoption="$(srcdir freetype)/include/freetype/config/ftoption.h"
for option in TT_CONFIG_OPTION_BYTECODE_INTERPRETER TT_CONFIG_OPTION_SUBPIXEL_HINTING \
        FT_CONFIG_OPTION_USE_LZW FT_CONFIG_OPTION_USE_ZLIB TT_CONFIG_OPTION_GX_VAR_SUPPORT \
        FT_CONFIG_OPTION_MAC_FONTS TT_CONFIG_OPTION_BDF; do
    grep -q "^#define $option\b" "$ftoption" || { echo "$ftoption has no $option" >&2; exit 1; }
    sed -i "s|^#define $option\b.*|/* #undef $option: left out of the browser build */|" "$ftoption"
done
build freetype "$(srcdir freetype)" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON \
    -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
build sdl2_ttf "$(srcdir libsdl2-ttf)" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF \
    -DSDL2TTF_SAMPLES=OFF
build sdl2_image "$(srcdir libsdl2-image)" -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF \
    -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_JPG=OFF \
    -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF
build sdl2_mixer "$(srcdir libsdl2-mixer)" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF \
    -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_FLAC=OFF \
    -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF \
    -DSDL2MIXER_CMD=OFF
# The same floating point as the game's (see CMakeLists.txt): no contracted multiply-add.
build box2d "$(srcdir box2d)" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF \
    -DCMAKE_CXX_FLAGS="-ffp-contract=off -fno-fast-math"
# GoogleTest from the source that libgtest-dev ships, for the unit tests under node.
build googletest /usr/src/googletest -DBUILD_GMOCK=OFF -Dgtest_disable_pthreads=ON

# Header-only libraries: the host's copies, with their CMake configs.
mkdir -p "$work/prefix/include" "$work/prefix/share/cmake"
cp -r /usr/include/nlohmann "$work/prefix/include/"
cp -r /usr/include/CLI "$work/prefix/include/"
cp -r /usr/share/cmake/nlohmann_json /usr/share/cmake/CLI11 "$work/prefix/share/cmake/"

touch "$work/prefix/.complete"
rm -rf "$prefix"
mv "$work/prefix" "$prefix"
echo "$prefix"
