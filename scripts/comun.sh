# Shared by the scripts: install what is missing, configure and build.
set -euo pipefail

RAIZ=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD=${BRASKO_BUILD:-$RAIZ/build}
NUCLEOS=$(nproc 2>/dev/null || echo 2)

instalar_paquetes() {
    local paquetes faltan=()
    paquetes=$(grep -v -e '^#' -e '^[[:space:]]*$' "$RAIZ/scripts/paquetes-apt.txt")
    for p in $paquetes; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || faltan+=("$p")
    done
    [ ${#faltan[@]} -eq 0 ] && return 0

    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    echo "== installing: ${faltan[*]}"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${faltan[@]}"
}

# configurar DIR [cmake options...]
configurar() {
    local dir=$1; shift
    cmake -S "$RAIZ" -B "$dir" -DCMAKE_BUILD_TYPE=Release "$@" > "$dir/configure.log" 2>&1 \
        || { cat "$dir/configure.log"; return 1; }
}

# compilar DIR target...
compilar() {
    local dir=$1; shift
    local objetivos=()
    for t in "$@"; do objetivos+=(--target "$t"); done
    cmake --build "$dir" -j"$NUCLEOS" "${objetivos[@]}"
}

VST3_CONSTRUIDO() { echo "$1/Brasko808_artefacts/Release/VST3/Brasko 808.vst3"; }
HOST_CONSTRUIDO() { echo "$1/host/brasko-host_artefacts/Release/brasko-host"; }
