#!/usr/bin/env bash
# Loads the plug-in in a real host: Debian's Ardour 7, headless (ardour7-lua on the
# "None (Dummy)" backend), once per run, for the VST3 and the LV2 build.
#
# Each check run (sesion.lua) makes a new session with one stereo track holding a
# generated WAV (decaying 55 Hz sine and a click), inserts the plug-in, and the run
# fails unless: ardour7-lua exits 0 after closing the session, the plug-in shows the
# expected parameters, Ardour reports the expected latency, and the track and the
# master bus metered audio while the transport rolled over the region.
# Then, unless --no-compare, the region is exported once through each format and the
# two files are compared sample by sample. Export runs are judged by their file only:
# Ardour 7.3's export corrupts its heap now and then, with or without a plug-in, and
# the run then dies at close or, rarely, before the file is complete (retried).
#
# Everything runs under a throwaway HOME (Ardour's config, caches, VST3 scan cache,
# ~/.vst3 and ~/.lv2 all live there), so runs never touch the user's settings.
#
# Usage: tests/ardour/check.sh [options]
#   --runs N            check runs per format, without export (default 5)
#   --formats LIST      "vst3 lv2", "vst3" or "lv2" (default "vst3 lv2")
#   --vst3 BUNDLE       VST3 bundle (default $BRASKO_VST3, else the build folder's)
#   --vst3-name NAME    name Ardour finds the VST3 by (default "Brasko 808")
#   --lv2 BUNDLE        LV2 bundle (default $BRASKO_LV2, else the build folder's)
#   --lv2-uri URI       plug-in URI inside it
#                       (default https://verdascorstudios.com/plugins/brasko808)
#   --params LIST       expected parameter names, comma separated (default: the names
#                       of the parameter contract the build writes, tests/contrato-parametros.txt)
#   --latency N         expected latency in samples (default 61)
#   --lv2-params LIST   expected LV2 names when they differ (a stand-in plug-in)
#   --lv2-latency N     expected LV2 latency when it differs
#   --no-compare        skip the export and the LV2/VST3 comparison
#   --tolerance X       largest allowed sample difference between the exports (default 0)
#   --seconds S         length of the generated input (default 3)
#   --input WAV         use this stereo 48 kHz WAV instead of the generated one
#   --set LIST          Name:value,... set on the plug-in before rolling (values as
#                       Ardour's control takes them: 0..1 for VST3, plain for LV2)
#   --timeout S         limit for one Ardour run (default 600: a deadline for a loaded machine)
#   --keep              keep the work folder (sessions, logs, exports) and print it
#   --install           install Debian's ardour (no recommends) when ardour7-lua is missing
set -euo pipefail

AQUI=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
RAIZ=$(cd "$AQUI/../.." && pwd)
BUILD=${BRASKO_BUILD:-$RAIZ/build}

corridas=5
formatos="vst3 lv2"
# The build tree says where it put each format (artefacts.sh, written by CMake).
BRASKO_VST3_BUILT="" BRASKO_LV2_BUILT="" BRASKO_LV2_URI="https://verdascorstudios.com/plugins/brasko808"
# shellcheck source=/dev/null
[ -f "$BUILD/artefacts.sh" ] && source "$BUILD/artefacts.sh"
vst3=${BRASKO_VST3:-$BRASKO_VST3_BUILT}
nombreVst3="Brasko 808"
lv2=${BRASKO_LV2:-$BRASKO_LV2_BUILT}
uriLv2=$BRASKO_LV2_URI
# The parameter contract as the build writes it (id|name|...): the names hosts list.
contrato="$BUILD/tests/contrato-parametros.txt"
parametros=""
[ -f "$contrato" ] && parametros=$(cut -d'|' -f2 "$contrato" | paste -sd, -)
latencia=61
parametrosLv2=""
latenciaLv2=""
comparar=1
tolerancia=0
segundos=3
entradaDada=""
ajustes=""
limite=600
conservar=0
instalar=0

uso() { sed -n '2,/^set -euo/p' "${BASH_SOURCE[0]}" | sed '$d' | sed 's/^# \{0,1\}//'; }

while [ $# -gt 0 ]; do
    case "$1" in
        --runs) corridas=$2; shift 2 ;;
        --formats) formatos=$2; shift 2 ;;
        --vst3) vst3=$2; shift 2 ;;
        --vst3-name) nombreVst3=$2; shift 2 ;;
        --lv2) lv2=$2; shift 2 ;;
        --lv2-uri) uriLv2=$2; shift 2 ;;
        --params) parametros=$2; shift 2 ;;
        --latency) latencia=$2; shift 2 ;;
        --lv2-params) parametrosLv2=$2; shift 2 ;;
        --lv2-latency) latenciaLv2=$2; shift 2 ;;
        --no-compare) comparar=0; shift ;;
        --tolerance) tolerancia=$2; shift 2 ;;
        --seconds) segundos=$2; shift 2 ;;
        --input) entradaDada=$2; shift 2 ;;
        --set) ajustes=$2; shift 2 ;;
        --timeout) limite=$2; shift 2 ;;
        --keep) conservar=1; shift ;;
        --install) instalar=1; shift ;;
        -h|--help) uso; exit 0 ;;
        *) echo "check.sh: unknown option $1 (see --help)" >&2; exit 2 ;;
    esac
done
[ -n "$parametros" ] || { echo "FAIL: no expected parameter names: build the tree ($contrato) or pass --params" >&2; exit 1; }
parametrosLv2=${parametrosLv2:-$parametros}
latenciaLv2=${latenciaLv2:-$latencia}

fallos=()
fallar() {
    echo "FAIL: $*"
    fallos+=("$*")
}

ahora() { date +%s.%N; }
transcurrido() { awk -v a="$1" -v b="$(ahora)" 'BEGIN { printf "%.1f", b - a }'; }

if ! command -v ardour7-lua > /dev/null; then
    if [ "$instalar" != 1 ]; then
        echo "FAIL: ardour7-lua not found; install Debian's ardour or pass --install" >&2
        exit 1
    fi
    sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    inicioInstalacion=$(ahora)
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends ardour > /dev/null
    echo "== installed ardour in $(transcurrido "$inicioInstalacion") s"
fi
ESCANER=/usr/lib/ardour7/ardour-vst3-scanner

# --- private environment ---------------------------------------------------------
TRABAJO=$(mktemp -d "${TMPDIR:-/tmp}/brasko-ardour.XXXXXX")
if [ "$conservar" = 1 ]; then
    trap 'echo "== work folder kept: $TRABAJO"' EXIT
else
    trap 'rm -rf "$TRABAJO"' EXIT
fi
export HOME=$TRABAJO/home
export XDG_CONFIG_HOME=$HOME/.config
export XDG_CACHE_HOME=$HOME/.cache
export XDG_DATA_HOME=$HOME/.local/share
export VST3_PATH=$HOME/.vst3
export LV2_PATH=$HOME/.lv2
unset JACK_DEFAULT_SERVER ARDOUR_CONFIG_PATH ARDOUR_DATA_PATH
mkdir -p "$VST3_PATH" "$LV2_PATH" "$XDG_CONFIG_HOME/ardour7/export" "$TRABAJO/corridas"
cp "$AQUI"/export/*.format "$AQUI"/export/*.preset "$XDG_CONFIG_HOME/ardour7/export/"

inicioTotal=$(ahora)
for formato in $formatos; do
    case "$formato" in
        vst3)
            [ -d "$vst3" ] || { echo "FAIL: VST3 bundle not found: $vst3" >&2; exit 1; }
            cp -r "$vst3" "$VST3_PATH/"
            copia="$VST3_PATH/$(basename "$vst3")"
            # Ardour trusts a scan only if the module is strictly older than its cache
            # entry (whole seconds): a copy scanned in the same second is ignored.
            find "$copia" -exec touch -h -d "@$(( $(date +%s) - 60 ))" {} +
            # Ardour only loads VST3 modules its scanner has indexed into the cache.
            LD_LIBRARY_PATH=/usr/lib/ardour7 "$ESCANER" -q -f "$copia" \
                || { echo "FAIL: ardour-vst3-scanner rejected $vst3" >&2; exit 1; }
            ls "$XDG_CACHE_HOME"/ardour7/vst/*.v3i > /dev/null 2>&1 \
                || { echo "FAIL: the VST3 scan left no cache entry for $vst3" >&2; exit 1; }
            ;;
        lv2)
            [ -d "$lv2" ] || { echo "FAIL: LV2 bundle not found: $lv2" >&2; exit 1; }
            cp -r "$lv2" "$LV2_PATH/"
            ;;
        *) echo "check.sh: unknown format $formato" >&2; exit 2 ;;
    esac
done

ENTRADA=$TRABAJO/entrada.wav
if [ -n "$entradaDada" ]; then
    cp "$entradaDada" "$ENTRADA"
    lectura=$(ardour7-lua "$AQUI/comparar.lua" "$ENTRADA" "$ENTRADA" 2>&1 || true)
    muestrasEntrada=$(echo "$lectura" | sed -n 's/^samples_a=//p')
    tasaEntrada=$(echo "$lectura" | sed -n 's/^rate=//p')
    [ -n "$muestrasEntrada" ] || { echo "FAIL: cannot read $entradaDada" >&2; exit 1; }
else
    ardour7-lua "$AQUI/senal.lua" "$ENTRADA" "$segundos" > "$TRABAJO/senal.log" 2>&1 \
        || { cat "$TRABAJO/senal.log"; echo "FAIL: cannot write the input WAV" >&2; exit 1; }
    muestrasEntrada=$(sed -n 's/^input_samples=//p' "$TRABAJO/senal.log")
    tasaEntrada=$(sed -n 's/^input_rate=//p' "$TRABAJO/senal.log")
fi

# --- helpers ---------------------------------------------------------------------
# valor KEY LOG: the value of the last KEY=... line of a run's output.
valor() { sed -n "s/^$1=//p" "$2" | tail -n 1; }

argumentosPlugin() {
    case "$1" in
        vst3) echo "format=VST3"; echo "plugin=$nombreVst3" ;;
        lv2) echo "format=LV2"; echo "plugin=$uriLv2" ;;
    esac
}

# sesion FORMAT NAME [extra key=value...]: one ardour7-lua run; output in NAME.log,
# exit status in $estado, wall time in $duracion.
sesion() {
    local formato=$1 nombre=$2; shift 2
    local argumentos=()
    mapfile -t argumentos < <(argumentosPlugin "$formato")
    local inicio
    inicio=$(ahora)
    estado=0
    [ -n "$ajustes" ] && argumentos+=("set=$ajustes")
    timeout -k 10 "$limite" ardour7-lua "$AQUI/sesion.lua" "session=$TRABAJO/corridas/$nombre" \
        "input=$ENTRADA" "${argumentos[@]}" "$@" > "$TRABAJO/corridas/$nombre.log" 2>&1 || estado=$?
    duracion=$(transcurrido "$inicio")
}

nombresOrdenados() { tr ',' '\n' | sed '/^$/d' | LC_ALL=C sort | paste -sd ',' -; }

# juzgar FORMAT RUN LOG: the verdict on one check run.
juzgar() {
    local formato=$1 corrida=$2 log=$3
    local quien="$formato run $corrida"
    local esperados esperada
    if [ "$formato" = lv2 ]; then esperados=$parametrosLv2; esperada=$latenciaLv2
    else esperados=$parametros; esperada=$latencia; fi

    if [ "$estado" = 124 ] || [ "$estado" = 137 ]; then
        fallar "$quien: ardour7-lua did not finish within $limite s (log: $log)"; return
    fi
    if [ "$estado" != 0 ]; then
        local problema
        problema=$(valor error "$log")
        fallar "$quien: ardour7-lua exited with status $estado${problema:+ ($problema)}"; return
    fi
    [ "$(valor closed "$log")" = 1 ] || { fallar "$quien: the session was not closed"; return; }
    [ "$(valor track_to_master "$log")" = 1 ] || fallar "$quien: the track is not connected to the master bus"

    local cuenta nombres esperadaCuenta
    cuenta=$(valor params "$log")
    nombres=$(sed -n 's/^param\.[0-9]*=//p' "$log" | paste -sd ',' -)
    esperadaCuenta=$(echo "$esperados" | tr ',' '\n' | sed '/^$/d' | wc -l)
    if [ "$cuenta" != "$esperadaCuenta" ]; then
        fallar "$quien: $cuenta parameters ($nombres), expected $esperadaCuenta ($esperados)"
    elif [ "$(echo "$nombres" | nombresOrdenados)" != "$(echo "$esperados" | nombresOrdenados)" ]; then
        fallar "$quien: parameters are ($nombres), expected ($esperados)"
    fi

    local lat
    lat=$(valor latency "$log")
    [ "$lat" = "$esperada" ] || fallar "$quien: latency $lat samples, expected $esperada"
    local latRuta latDespues
    latRuta=$(valor route_latency "$log")
    [ "$latRuta" = "$esperada" ] || fallar "$quien: the track's latency is $latRuta samples, expected $esperada"
    latDespues=$(valor latency_after_roll "$log")
    [ "$latDespues" = "$esperada" ] || fallar "$quien: latency after rolling is $latDespues samples, expected $esperada"

    local rodadas
    rodadas=$(valor rolled_samples "$log")
    if [ -z "$rodadas" ] || [ "$rodadas" -lt "$muestrasEntrada" ]; then
        fallar "$quien: the transport rolled ${rodadas:-0} samples, less than the region's $muestrasEntrada"
    fi
    local clave pico
    for clave in track_peak_db.1 track_peak_db.2 master_peak_db.1 master_peak_db.2; do
        pico=$(valor "$clave" "$log")
        if [ -z "$pico" ] || [ "$pico" = -inf ] || awk -v p="$pico" 'BEGIN { exit !(p < -60) }'; then
            fallar "$quien: no audio flowed (${clave%%_peak*} channel ${clave##*.} peaked at ${pico:-nothing} dBFS)"
        fi
    done
}

# --- check runs ------------------------------------------------------------------
declare -A estados
for formato in $formatos; do
    estados[$formato]=""
    inicioFormato=$(ahora)
    for ((i = 1; i <= corridas; i++)); do
        sesion "$formato" "$formato-$i"
        estados[$formato]+="$estado "
        log="$TRABAJO/corridas/$formato-$i.log"
        echo "== $formato run $i: exit $estado, $duracion s, params $(valor params "$log") + host $(sed -n "s/^host_control=//p" "$log" | paste -sd , -), latency $(valor latency "$log"), peaks $(valor track_peak_db.1 "$log")/$(valor track_peak_db.2 "$log") dBFS"
        juzgar "$formato" "$i" "$log"
    done
    echo "== $formato: $corridas runs in $(transcurrido "$inicioFormato") s; exit statuses: ${estados[$formato]}"
done

# --- same sound: export through each format and compare --------------------------
if [ "$comparar" = 1 ] && [ "$(echo $formatos | wc -w)" -ge 2 ]; then
    # sesion.lua exports the region plus its default 0.25 s tail.
    muestrasExportadas=$(awk -v n="$muestrasEntrada" -v r="$tasaEntrada" 'BEGIN { print n + int(0.25 * r + 0.5) }')
    declare -A exportados
    for formato in $formatos; do
        archivo="$TRABAJO/exportado-$formato.wav"
        # An export is only judged by its file, and only a missing or short file is
        # retried: the run may crash after writing it.
        for intento in 1 2 3; do
            rm -f "$archivo"
            sesion "$formato" "$formato-export-$intento" roll=0 "export=$archivo"
            revision=$(ardour7-lua "$AQUI/comparar.lua" "$ENTRADA" "$archivo" 1e9 0 2>&1 || true)
            largo=$(echo "$revision" | sed -n 's/^samples_b=//p')
            echo "== $formato export try $intento: exit $estado, $duracion s, ${largo:-no} samples"
            [ "${largo:-0}" = "$muestrasExportadas" ] && break
        done
        if [ "${largo:-0}" != "$muestrasExportadas" ]; then
            fallar "$formato export: no complete file after 3 tries (${largo:-no} samples, expected $muestrasExportadas)"
            continue
        fi
        for c in 1 2; do
            pico=$(echo "$revision" | sed -n "s/^peak_db_b.$c=//p")
            if [ "$pico" = -inf ] || awk -v p="$pico" 'BEGIN { exit !(p < -60) }'; then
                fallar "$formato export: channel $c is silent ($pico dBFS)"
            fi
        done
        exportados[$formato]=$archivo
    done
    set -- $formatos
    if [ -n "${exportados[$1]:-}" ] && [ -n "${exportados[$2]:-}" ]; then
        resultado=$(ardour7-lua "$AQUI/comparar.lua" "${exportados[$1]}" "${exportados[$2]}" "$tolerancia" 2>&1) \
            && igual=1 || igual=0
        echo "$resultado" > "$TRABAJO/comparacion.log"
        echo "== $1 vs $2 export: max difference $(echo "$resultado" | sed -n 's/^max_abs_diff=//p')" \
            "($(echo "$resultado" | sed -n 's/^max_abs_diff_db=//p') dB) at sample" \
            "$(echo "$resultado" | sed -n 's/^max_diff_at=//p'), best offset" \
            "$(echo "$resultado" | sed -n 's/^best_lag=//p') samples"
        if [ "$igual" != 1 ]; then
            fallar "$1 and $2 exports differ: $(echo "$resultado" | sed -n 's/^samples_over_tolerance=//p') samples beyond $tolerancia, first at sample $(echo "$resultado" | sed -n 's/^first_over_tolerance=//p')"
        fi
    fi
fi

echo "== whole check: $(transcurrido "$inicioTotal") s"
if [ ${#fallos[@]} -gt 0 ]; then
    echo "FAILED: ${#fallos[@]} problem(s); first: ${fallos[0]}"
    exit 1
fi
echo "PASSED: every Ardour run loaded, measured and closed as expected"
