#!/usr/bin/env bash
# The installer under Wine (WINEPREFIX and DISPLAY set by the caller): a silent install puts
# exactly the expected files in place (the module and the app byte for byte as built) and
# registers the uninstaller; the silent uninstall it registered removes all of it.
#
# usage: tests/windows/installer.sh SETUP.exe MODULE_DLL APP.exe PRODUCT
set -euo pipefail

instalador=$1 modulo=$2 app=$3 producto=$4
c="$WINEPREFIX/drive_c"
clave="HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$producto"
fallos=0
fallar() { echo "FAILED: $*"; fallos=$((fallos + 1)); }

vino() { wine "$@" 2> >(grep -v -e 'wine32 is missing' -e 'multiarch needs to be enabled' \
                                  -e 'dpkg --add-architecture' -e 'apt-get install wine32' >&2); }

# Every file and link of the prefix's C: drive, but Wine's own temporary and cache folders.
archivos() {
    (cd "$c" && find . \( -type f -o -type l \) -print | sed 's|^\./||' \
        | grep -v -i -e '^users/[^/]*/Temp/' -e '^users/[^/]*/AppData/Local/Temp/' -e '^windows/temp/' \
                      -e '^windows/Installer/' | sort)
}

# Left over from an interrupted earlier run: the test starts from a machine without it.
rm -rf "$c/Program Files/Verdascor Studios" "$c/Program Files/Common Files/VST3/$producto.vst3" \
       "$c/ProgramData/Microsoft/Windows/Start Menu/Programs/$producto.lnk"
vino reg delete "$clave" /f > /dev/null 2>&1 || true

antes=$(mktemp) despues=$(mktemp) final=$(mktemp)
trap 'rm -f "$antes" "$despues" "$final"' EXIT
archivos > "$antes"

vino "$instalador" /S
wineserver -w
archivos > "$despues"

esperados="Program Files/Common Files/VST3/$producto.vst3/Contents/x86_64-win/$producto.vst3
Program Files/Verdascor Studios/$producto/$producto.exe
Program Files/Verdascor Studios/$producto/Desinstalar $producto.exe
Program Files/Verdascor Studios/$producto/LICENSE.txt
Program Files/Verdascor Studios/$producto/OFL.txt
ProgramData/Microsoft/Windows/Start Menu/Programs/$producto.lnk"

nuevos=$(comm -13 "$antes" "$despues")
echo "installed:"
sed 's/^/  /' <<< "$nuevos"
[ "$nuevos" = "$(sort <<< "$esperados")" ] || fallar "the installed files are not exactly the expected ones"
[ -z "$(comm -23 "$antes" "$despues")" ] || fallar "the installer removed files: $(comm -23 "$antes" "$despues")"

cmp -s "$modulo" "$c/Program Files/Common Files/VST3/$producto.vst3/Contents/x86_64-win/$producto.vst3" \
    || fallar "the installed module is not the built one"
cmp -s "$app" "$c/Program Files/Verdascor Studios/$producto/$producto.exe" || fallar "the installed app is not the built one"

registro=$(vino reg query "$clave" | tr -d '\r')
echo "uninstall entry:"
sed -n 's/^ *\([A-Za-z]*\) *REG_[A-Z_]* *\(.*\)$/  \1 = \2/p' <<< "$registro"
for valor in "DisplayName    REG_SZ    $producto" "Publisher    REG_SZ    Verdascor Studios" \
             "DisplayVersion    REG_SZ    " "UninstallString    REG_SZ    " "QuietUninstallString    REG_SZ    "; do
    grep -q -F "$valor" <<< "$registro" || fallar "uninstall entry without \"$valor\""
done

# The uninstaller as Apps & Features would run it silently.
silencioso=$(sed -n 's/^ *QuietUninstallString *REG_SZ *//p' <<< "$registro")
desinstalador=$(sed -n 's/^"\([^"]*\)".*/\1/p' <<< "$silencioso")
[ -n "$desinstalador" ] && vino "$desinstalador" /S || fallar "no quiet uninstaller registered"
wineserver -w      # the uninstaller runs from a copy of itself and returns at once
archivos > "$final"

restos=$(comm -13 "$antes" "$final")
[ -z "$restos" ] || fallar "left after uninstalling: $restos"
[ ! -e "$c/Program Files/Verdascor Studios" ] || fallar "the company folder is left after uninstalling"
[ ! -e "$c/Program Files/Common Files/VST3/$producto.vst3" ] || fallar "the VST3 bundle folder is left"
vino reg query "$clave" > /dev/null 2>&1 && fallar "the uninstall entry is left"

[ $fallos -eq 0 ] && echo "installer: silent install of exactly these files, silent uninstall leaves nothing"
[ $fallos -eq 0 ]
