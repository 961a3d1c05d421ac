#!/usr/bin/env bash
# Cross-builds "Brasko 808" for 64-bit Windows on Debian: the VST3 module, the CLAP, the
# standalone app, the host tool, an NSIS installer and a .zip of the plug-ins, in Release, into
# build-windows/ (see build-windows/artefacts.sh). With --test it then runs the Windows
# tests under Wine (tests/windows/check.sh), comparing with the Linux build in build/
# (whose module and host tool it builds first if needed).
#
# libpng and libjpeg (which Debian does not ship for MinGW) and GoogleTest are built once
# from Debian's own sources into a cache folder kept between runs:
#   ${BRASKO_WINDOWS_DEPS:-~/.cache/brasko-808/windows-deps}
# Environment: BRASKO_WINDOWS_BUILD (build folder), BRASKO_WINDOWS_DEPS (that cache),
# BRASKO_BUILD (the Linux build the tests compare with), BRASKO_WERROR (ON: warnings in our
# own sources are errors, as in scripts/test.sh).
source "$(dirname "$0")/common.sh"

test=0
for arg in "$@"; do
    case "$arg" in
        --test) test=1 ;;
        *) echo "usage: scripts/windows.sh [--test]" >&2; exit 2 ;;
    esac
done

WINDOWS_BUILD=${BRASKO_WINDOWS_BUILD:-$ROOT/build-windows}
DEPS=${BRASKO_WINDOWS_DEPS:-${XDG_CACHE_HOME:-$HOME/.cache}/brasko-808/windows-deps}
TOOLCHAIN=$ROOT/packaging/windows/toolchain-mingw64.cmake
JUCE_DIR=/usr/lib/x86_64-linux-gnu/cmake/JUCE-7.0.5

# apt options for a configuration of its own in DIR holding only Debian's deb-src lists,
# so the system's apt settings stay as they are.
apt_options() {
    local dir=$1
    echo "-o Dir::Etc::SourceList=$dir/sources.list -o Dir::Etc::SourceParts=$dir/none" \
         "-o Dir::State::Lists=$dir/lists -o Dir::Cache=$dir/cache" \
         "-o APT::Sandbox::User=$(id -un) -o Acquire::Languages=none"
}

# debian_source APTDIR PACKAGE: unpacks Debian's source package into the current folder,
# newest version first; a mirror does not always carry the newest (security updates).
debian_source() {
    local options version
    options=$(apt_options "$1")
    for version in $(apt-cache $options showsrc "$2" | awk '/^Version:/ { print $2 }' | sort -rV); do
        if apt-get $options -qq source "$2=$version" > "$1/source-$2.log" 2>&1; then
            echo "== $2 $version (Debian source package)"
            return 0
        fi
    done
    cat "$1/source-$2.log" >&2 2>/dev/null
    echo "windows.sh: could not fetch Debian's source package $2" >&2
    return 1
}

cross_cmake() {
    local source=$1 build=$2; shift 2
    cmake -S "$source" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" -DCMAKE_BUILD_TYPE=Release \
          -DCMAKE_INSTALL_PREFIX="$DEPS" "$@" > "$build.log" 2>&1 \
        && cmake --build "$build" -j"$JOBS" >> "$build.log" 2>&1 \
        && cmake --install "$build" >> "$build.log" 2>&1 \
        || { tail -40 "$build.log" >&2; return 1; }
}

# The libraries the framework needs that Debian has no MinGW packages of, static, into DEPS.
build_deps() {
    local work
    work=$(mktemp -d)
    mkdir -p "$work/apt/lists/partial" "$work/apt/cache/archives/partial" "$work/apt/none" "$work/src"
    local keyring=/usr/share/keyrings/debian-archive-keyring.gpg
    cat > "$work/apt/sources.list" <<EOF
deb-src [signed-by=$keyring] http://deb.debian.org/debian bookworm main
deb-src [signed-by=$keyring] http://deb.debian.org/debian bookworm-updates main
deb-src [signed-by=$keyring] http://deb.debian.org/debian-security bookworm-security main
EOF
    apt-get $(apt_options "$work/apt") -qq update > "$work/apt/update.log" 2>&1 \
        || { cat "$work/apt/update.log" >&2; return 1; }

    (cd "$work/src" && debian_source "$work/apt" libjpeg-turbo && debian_source "$work/apt" libpng1.6)

    rm -rf "$DEPS"
    mkdir -p "$DEPS/include"

    local jpeg
    jpeg=$(echo "$work"/src/libjpeg-turbo-*/)
    cross_cmake "$jpeg" "$work/jpeg" -DENABLE_SHARED=OFF -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF
    # The framework's JPEG loader reads the library's internals, as Debian's package allows.
    cp "$jpeg/jpegint.h" "$DEPS/include/"
    # libjpeg's Windows jconfig.h skips its boolean typedef once <windows.h> has been
    # read; the framework includes jpeglib.h inside a namespace of its own, where the
    # typedef must exist (the same unsigned char as Windows' own).
    sed -i -e '/#ifndef __RPCNDR_H__/,/#endif/{/#ifndef __RPCNDR_H__/d;/#endif/d}' "$DEPS/include/jconfig.h"
    grep -q '^typedef unsigned char boolean;' "$DEPS/include/jconfig.h" \
        || { echo "windows.sh: unexpected jconfig.h, the boolean typedef was not found" >&2; return 1; }

    cross_cmake "$(echo "$work"/src/libpng1.6-*/)" "$work/png" \
        -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF
    cross_cmake /usr/src/googletest "$work/gtest" -DBUILD_GMOCK=OFF -DINSTALL_GTEST=ON

    ln -s /usr/include/xsimd "$DEPS/include/xsimd"
    rm -rf "$work"
}

# What the cached libraries were built from: the recipe above and the cross compiler.
deps_key() {
    { declare -f build_deps debian_source cross_cmake apt_options; cat "$TOOLCHAIN"
      x86_64-w64-mingw32-g++-posix --version | head -1
      dpkg-query -W -f='${Version}\n' googletest libxsimd-dev; } | sha256sum | cut -c1-16
}

if [ $test = 1 ]; then
    install_packages "$ROOT/scripts/apt-packages.txt" "$ROOT/scripts/apt-packages-windows.txt"
else
    install_packages "$ROOT/scripts/apt-packages-windows.txt"
fi

key=$(deps_key)
if [ "$(cat "$DEPS/.key" 2>/dev/null)" != "$key" ]; then
    echo "== building libjpeg, libpng and GoogleTest for Windows into $DEPS"
    build_deps
    echo "$key" > "$DEPS/.key"
fi

configure "$WINDOWS_BUILD" -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" -DBRASKO_WINDOWS_DEPS="$DEPS" -DJUCE_DIR="$JUCE_DIR" \
          -DBRASKO_WERROR="${BRASKO_WERROR:-OFF}"
targets=(Brasko808_VST3 Brasko808_CLAP Brasko808_Standalone brasko-host brasko_windows_packages)
[ $test = 1 ] && targets+=(tests_engine tests_in_process brasko_razon)
build "$WINDOWS_BUILD" "${targets[@]}"
load_artefacts "$WINDOWS_BUILD"

echo "== VST3:       $BRASKO_VST3_BUILT"
echo "== CLAP:       $BRASKO_CLAP_BUILT"
echo "== app:        $BRASKO_STANDALONE_BUILT"
echo "== host tool:  $BRASKO_HOST_BUILT"
echo "== installer:  $BRASKO_INSTALLER_BUILT"
echo "== .zip:       $BRASKO_ZIP_BUILT"

if [ $test = 1 ]; then
    [ -f "$BUILD/CMakeCache.txt" ] || configure "$BUILD"
    build "$BUILD" Brasko808_VST3 brasko-host brasko_contrato
    bash "$ROOT/tests/windows/check.sh" "$WINDOWS_BUILD" "$BUILD"
fi
