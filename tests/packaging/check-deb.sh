#!/usr/bin/env bash
# The Debian package CPack makes from a build tree: control fields and contents, read back
# with dpkg-deb, and Debian's own checker, lintian (default profile), with no error and
# no warning.
# Usage: tests/packaging/check-deb.sh BUILD_DIR VERSION
set -uo pipefail

build=$1
version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work" > cpack.log 2>&1) \
    || { cat "$work/cpack.log"; echo "FAIL: cpack"; exit 1; }
deb=$(ls "$work"/*.deb 2>/dev/null | head -1)
[ -n "$deb" ] || { echo "FAIL: no .deb made"; exit 1; }
arch=$(dpkg --print-architecture)
[ "$(basename "$deb")" = "brasko-808_${version}_${arch}.deb" ] || fail "file named $(basename "$deb")"

field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = brasko-808 ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version), expected $version from project()"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture: $(field Architecture), expected $arch"
[ "$(field Section)" = sound ] || fail "Section: $(field Section)"
grep -qE '^[^<>]+ <[^<>@ ]+@[^<>@ ]+\.[^<>@ ]+>$' <<<"$(field Maintainer)" \
    || fail "Maintainer is not a name with an address: $(field Maintainer)"
[ -n "$(field Description)" ] || fail "no Description"
long=$(dpkg-deb --field "$deb" Description | awk 'length > 80')
[ -z "$long" ] || fail "description lines over 80 columns: $long"
depends=$(field Depends)
for lib in libc6 libstdc++6 libasound2 libfreetype6 libgcc-s1 libx11-6 libxext6 libxrandr2 libxinerama1 libxcursor1; do
    grep -q "\b$lib\b" <<<"$depends" || fail "Depends lacks $lib: $depends"
done

contents=$(dpkg-deb --contents "$deb" | awk '{ $1=$2=$3=$4=$5=""; sub(/^ +/, ""); print }')
for path in \
    "./usr/lib/vst3/Brasko 808.vst3/Contents/$(uname -m)-linux/Brasko 808.so" \
    "./usr/lib/lv2/Brasko 808.lv2/manifest.ttl" \
    "./usr/lib/lv2/Brasko 808.lv2/dsp.ttl" \
    "./usr/lib/lv2/Brasko 808.lv2/ui.ttl" \
    "./usr/lib/lv2/Brasko 808.lv2/libBrasko 808.so" \
    "./usr/lib/brasko-808/clap/Brasko 808.clap" \
    "./usr/bin/brasko-808" \
    "./usr/share/applications/brasko-808.desktop" \
    "./usr/share/doc/brasko-808/copyright" \
    "./usr/share/doc/brasko-808/changelog.gz" \
    "./usr/share/man/man1/brasko-808.1.gz"; do
    grep -qxF -- "$path" <<<"$contents" || fail "the package lacks $path"
done
# Every preset, for VST3 hosts in the shared preset folder and for LV2 hosts in its bundle.
while IFS= read -r name; do
    for path in "./usr/share/vst3/presets/Verdascor Studios/Brasko 808/$name.vstpreset"; do
        grep -qxF -- "$path" <<<"$contents" || fail "the package lacks $path"
    done
done < "$build/presets/nombres.txt"
presets_bundle="./usr/lib/lv2/Brasko 808 presets.lv2"
bundle_files=$(grep -c -F -- "$presets_bundle/" <<<"$(grep -vxF -- "$presets_bundle/" <<<"$contents")")
[ "$bundle_files" -eq $(( $(wc -l < "$build/presets/nombres.txt") + 1 )) ] \
    || fail "the LV2 presets bundle holds $bundle_files files, not a manifest and one file per preset"
# The CLAP where hosts look: a relative link to the file above.
grep -qxF -- "./usr/lib/clap/Brasko 808.clap -> ../brasko-808/clap/Brasko 808.clap" <<<"$contents" \
    || fail "the package lacks the link ./usr/lib/clap/Brasko 808.clap"
outside=$(grep -v -e '^\./usr/' -e '^\./$' <<<"$contents")
[ -z "$outside" ] || fail "files outside /usr: $outside"
# The copyright file in Debian's machine-readable format: the GPL by reference to the
# system's copy, the fonts' licence in full.
extract() { dpkg-deb --fsys-tarfile "$deb" | tar -xO "$1"; }
copyright=$(extract ./usr/share/doc/brasko-808/copyright)
head -1 <<<"$copyright" | grep -qx "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" \
    || fail "the copyright file is not in the machine-readable format"
grep -q '"/usr/share/common-licenses/GPL-3"' <<<"$copyright" || fail "the copyright file does not refer to the common GPL-3"
grep -qx "License: OFL-1.1" <<<"$copyright" || fail "the copyright file has no OFL-1.1 licence paragraph"
grep -q "SIL OPEN FONT LICENSE Version 1.1" <<<"$copyright" || fail "the copyright file lacks the OFL's text"
grep -q "^Files: resources/PlusJakartaSans-" <<<"$copyright" || fail "the copyright file does not list the fonts"

# The changelog names this version; the manual page reads without warnings.
extract ./usr/share/doc/brasko-808/changelog.gz | gzip -dc | head -1 | grep -q "^brasko-808 ($version) " \
    || fail "the changelog does not start with version $version"
manual=$(extract ./usr/share/man/man1/brasko-808.1.gz | gzip -dc | LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l - 2>&1 >/dev/null)
[ -z "$manual" ] || fail "man reports: $manual"

# Stripped binaries.
mkdir -p "$work/root" && dpkg-deb -x "$deb" "$work/root"
while IFS= read -r -d '' binary; do
    file -b "$binary" | grep -q ", stripped" || fail "not stripped: ${binary#"$work/root"}"
done < <(find "$work/root/usr" -type f \( -name '*.so' -o -name '*.clap' -o -path '*/bin/*' \) -print0)

# lintian, default profile: nothing above information.
lintian --no-tag-display-limit "$deb" > "$work/lintian.txt" 2> "$work/lintian.err"
problems=$(grep -E '^[EW]: ' "$work/lintian.txt")
[ -z "$problems" ] || fail "lintian reports:
$problems"
mode=$(dpkg-deb --contents "$deb" | grep ' ./usr/bin/brasko-808$' | awk '{print $1}')
[ "$mode" = "-rwxr-xr-x" ] || fail "usr/bin/brasko-808 has mode $mode"

if [ $failures -gt 0 ]; then
    echo "FAILED: $failures problem(s)"
    exit 1
fi
echo "PASSED ($(basename "$deb"), Depends: $depends; lintian: $(grep -c '' "$work/lintian.txt") line(s), none an error or warning)"
