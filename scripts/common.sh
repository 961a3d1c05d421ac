# Shared by the scripts: install what is missing, configure and build.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD=${BRASKO_BUILD:-$ROOT/build}
JOBS=$(nproc 2>/dev/null || echo 2)

# install_packages [LIST...]: installs the Debian packages of the lists (one per line;
# scripts/apt-packages.txt by default) that are missing.
install_packages() {
    local packages missing=()
    [ $# -eq 0 ] && set -- "$ROOT/scripts/apt-packages.txt"
    packages=$(grep -h -v -e '^#' -e '^[[:space:]]*$' "$@")
    for p in $packages; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0

    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    echo "== installing: ${missing[*]}"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# ensure_locales NAME...: generates the locales (for example es_ES.UTF-8) that are missing.
# The tests save and restore states in locales that write decimal commas.
ensure_locales() {
    local missing=() name
    for name in "$@"; do
        locale -a 2>/dev/null | grep -qix "${name/UTF-8/utf8}" || missing+=("$name")
    done
    [ ${#missing[@]} -eq 0 ] && return 0

    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    echo "== generating locales: ${missing[*]}"
    for name in "${missing[@]}"; do
        $sudo sed -i "s/^# *\(${name} UTF-8\)/\1/" /etc/locale.gen
        grep -q "^${name} UTF-8" /etc/locale.gen || echo "${name} UTF-8" | $sudo tee -a /etc/locale.gen > /dev/null
    done
    $sudo locale-gen > /dev/null
}

# configure DIR [cmake options...]: Release unless the options say otherwise; the log
# stays in DIR and is shown only when configuring fails.
configure() {
    local dir=$1; shift
    mkdir -p "$dir"
    cmake -S "$ROOT" -B "$dir" -DCMAKE_BUILD_TYPE=Release "$@" > "$dir/configure.log" 2>&1 \
        || { cat "$dir/configure.log"; return 1; }
}

# build DIR TARGET...
build() {
    local dir=$1; shift
    local targets=()
    for t in "$@"; do targets+=(--target "$t"); done
    cmake --build "$dir" -j"$JOBS" "${targets[@]}"
}

# Loads the paths of the built artefacts of build tree DIR (BRASKO_VST3_BUILT, ...).
load_artefacts() {
    # shellcheck source=/dev/null
    source "$1/artefacts.sh"
}

# Seconds since the epoch, for the stage timings.
now() { date +%s; }
