#!/usr/bin/env bash
# Runs one real-time check (a TiempoReal.* case of PROGRAM) with RealtimeSanitizer
# reporting every unsafe call instead of stopping at the first, and sorts the reports by
# the function that made the call (the first frame above the intercepted function, the
# C++ library's allocation operators and the framework's buffer and heap helpers, so that
# an allocation is charged to whoever asked for it):
#  - a caller named for this case in known-calls.txt (and, where the file names one, that
#    unsafe function only) is a call of the framework's own that no plug-in code can avoid;
#    the file says why each is there;
#  - any other report fails the check, with its stack.
# Usage: tests/realtime/check.sh PROGRAM CASE SYMBOLIZER
set -uo pipefail
programa=$1 caso=$2 simbolizador=$3
conocidos="$(dirname "$0")/known-calls.txt"
informe=$(mktemp)
trap 'rm -f "$informe"' EXIT

RTSAN_OPTIONS="halt_on_error=0:external_symbolizer_path=$simbolizador" \
    "$programa" --gtest_filter="TiempoReal.$caso" > "$informe" 2>&1
estado=$?

# This case's known callers, one per line: CALLER [FUNCTION].
mapfile -t llamadores < <(awk -v caso="$caso" '$1 == caso { print $2 " " $3 }' "$conocidos")
genericos='^(operator (new|delete)|juce::AudioBuffer<[a-z]*>::setSize|juce::HeapBlock<)'

fallos=0 informes=0
while IFS= read -r -d $'\x1e' bloque; do
    grep -q "ERROR: RealtimeSanitizer" <<< "$bloque" || continue
    informes=$((informes + 1))
    llamada=$(grep -o 'real-time unsafe function `[^`]*`\|blocking function `[^`]*`' <<< "$bloque" | head -1)
    funcion=$(grep -o '`[^`]*`' <<< "$llamada" | tr -d '`')
    llamador=$(grep -E '^ +#[0-9]+ ' <<< "$bloque" | sed -n 's/^ *#[0-9]* 0x[0-9a-f]* in \(.*\)$/\1/p' \
               | sed '1d; s/^void //; s/^(anonymous namespace):://' | grep -vE "$genericos" | head -1 | sed 's/(.*//; s/ .*//')
    conocido=0
    for l in "${llamadores[@]}"; do
        read -r quien que <<< "$l"
        [ "$llamador" = "$quien" ] && { [ -z "$que" ] || [ "$funcion" = "$que" ]; } && conocido=1
    done
    if [ $conocido = 1 ]; then
        echo "known: $llamada in $llamador"
    else
        echo "FAIL: $llamada in ${llamador:-an unknown caller}"
        grep -E '^ +#' <<< "$bloque" | sed 's/ (\/[^)]*)//'
        fallos=$((fallos + 1))
    fi
done < <(sed 's/^==[0-9]*==ERROR: RealtimeSanitizer/\x1e&/' "$informe"; printf '\x1e')

if ! grep -qE '^\[  PASSED  \] 1 test' "$informe"; then
    tail -20 "$informe"
    echo "FAIL: TiempoReal.$caso itself did not pass (exit $estado)"
    fallos=$((fallos + 1))
fi
echo "TiempoReal.$caso: $informes report(s) from the sanitizer, $fallos failing"
[ $fallos -eq 0 ]
