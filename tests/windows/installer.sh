#!/usr/bin/env bash
# The installer under Wine (WINEPREFIX and DISPLAY set by the caller): a silent install puts
# exactly the expected files in place (the module and the app byte for byte as built) and
# registers the uninstaller; the silent uninstall it registered removes all of it.
#
# usage: tests/windows/installer.sh SETUP.exe MODULE_DLL PLUGIN.clap APP.exe PRODUCT PRESETS_DIR
# (PRESETS_DIR: the build's presets, vst3/*.vstpreset and the names in nombres.txt)
set -euo pipefail

installer=$1 module=$2 clap=$3 app=$4 product=$5 presets=$6
presets_folder="ProgramData/VST3 Presets/Verdascor Studios/$product"
c="$WINEPREFIX/drive_c"
key="HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$product"
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

wine_run() { wine "$@" 2> >(grep -v -e 'wine32 is missing' -e 'multiarch needs to be enabled' \
                                   -e 'dpkg --add-architecture' -e 'apt-get install wine32' >&2); }

# Every file and link of the prefix's C: drive, but Wine's own temporary and cache folders.
files() {
    (cd "$c" && find . \( -type f -o -type l \) -print | sed 's|^\./||' \
        | grep -v -i -e '^users/[^/]*/Temp/' -e '^users/[^/]*/AppData/Local/Temp/' -e '^windows/temp/' \
                      -e '^windows/Installer/' | sort)
}

# Left over from an interrupted earlier run: the test starts from a machine without it.
rm -rf "$c/Program Files/Verdascor Studios" "$c/Program Files/Common Files/VST3/$product.vst3" \
       "$c/Program Files/Common Files/CLAP/$product.clap" \
       "$c/ProgramData/Microsoft/Windows/Start Menu/Programs/$product.lnk" "$c/ProgramData/VST3 Presets"
wine_run reg delete "$key" /f > /dev/null 2>&1 || true

before=$(mktemp) after=$(mktemp) final=$(mktemp)
trap 'rm -f "$before" "$after" "$final"' EXIT
files > "$before"

wine_run "$installer" /S
wineserver -w
files > "$after"

expected="Program Files/Common Files/CLAP/$product.clap
Program Files/Common Files/VST3/$product.vst3/Contents/x86_64-win/$product.vst3
Program Files/Verdascor Studios/$product/$product.exe
Program Files/Verdascor Studios/$product/Desinstalar $product.exe
Program Files/Verdascor Studios/$product/LICENSE.txt
Program Files/Verdascor Studios/$product/OFL.txt
ProgramData/Microsoft/Windows/Start Menu/Programs/$product.lnk
$(sed "s|^\(.*\)\$|$presets_folder/\1.vstpreset|" "$presets/nombres.txt")"

added=$(comm -13 "$before" "$after")
echo "installed:"
sed 's/^/  /' <<< "$added"
[ "$added" = "$(sort <<< "$expected")" ] || fail "the installed files are not exactly the expected ones"
[ -z "$(comm -23 "$before" "$after")" ] || fail "the installer removed files: $(comm -23 "$before" "$after")"

cmp -s "$module" "$c/Program Files/Common Files/VST3/$product.vst3/Contents/x86_64-win/$product.vst3" \
    || fail "the installed module is not the built one"
cmp -s "$clap" "$c/Program Files/Common Files/CLAP/$product.clap" || fail "the installed CLAP is not the built one"
cmp -s "$app" "$c/Program Files/Verdascor Studios/$product/$product.exe" || fail "the installed app is not the built one"
while IFS= read -r name; do
    cmp -s "$presets/vst3/$name.vstpreset" "$c/$presets_folder/$name.vstpreset" \
        || fail "the installed preset \"$name\" is not the built one"
done < "$presets/nombres.txt"

entry=$(wine_run reg query "$key" | tr -d '\r')
echo "uninstall entry:"
sed -n 's/^ *\([A-Za-z]*\) *REG_[A-Z_]* *\(.*\)$/  \1 = \2/p' <<< "$entry"
for value in "DisplayName    REG_SZ    $product" "Publisher    REG_SZ    Verdascor Studios" \
             "DisplayVersion    REG_SZ    " "UninstallString    REG_SZ    " "QuietUninstallString    REG_SZ    "; do
    grep -q -F "$value" <<< "$entry" || fail "uninstall entry without \"$value\""
done

# The uninstaller as Apps & Features would run it silently.
quiet=$(sed -n 's/^ *QuietUninstallString *REG_SZ *//p' <<< "$entry")
uninstaller=$(sed -n 's/^"\([^"]*\)".*/\1/p' <<< "$quiet")
[ -n "$uninstaller" ] && wine_run "$uninstaller" /S || fail "no quiet uninstaller registered"
wineserver -w      # the uninstaller runs from a copy of itself and returns at once
files > "$final"

left=$(comm -13 "$before" "$final")
[ -z "$left" ] || fail "left after uninstalling: $left"
[ ! -e "$c/Program Files/Verdascor Studios" ] || fail "the company folder is left after uninstalling"
[ ! -e "$c/Program Files/Common Files/VST3/$product.vst3" ] || fail "the VST3 bundle folder is left"
[ ! -e "$c/Program Files/Common Files/CLAP/$product.clap" ] || fail "the CLAP is left"
[ ! -e "$c/ProgramData/VST3 Presets" ] || fail "the presets' folder is left"
wine_run reg query "$key" > /dev/null 2>&1 && fail "the uninstall entry is left"

[ $failures -eq 0 ] && echo "installer: silent install of exactly these files, silent uninstall leaves nothing"
[ $failures -eq 0 ]
