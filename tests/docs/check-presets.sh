#!/usr/bin/env bash
# The presets as the README and the manual page list them are the preset table's
# (plugin/Preajustes.h): every preset by its name and what it is for, in the table's
# order, the README's row with its values, and no preset that is not in the table.
# Usage: tests/docs/check-presets.sh PRESETS_HEADER README MANUAL_PAGE
set -uo pipefail
exec /usr/bin/python3 - "$@" <<'PY'
import re, sys

header, readme, manual = (open(p, encoding="utf-8").read() for p in sys.argv[1:4])
failures = []

# { "name", "file", "what it is for", { drive, carácter, mezcla, salida, compensar, techo } }
table = [(n, u, [float(v.strip().rstrip("f")) for v in vals.split(",")])
         for n, _, u, vals in re.findall(r'\{\s*"([^"]+)",\s*"([^"]+)",\s*"([^"]+)",\s*\{([^}]*)\}\s*\}', header)]
if not table or any(len(v) != 6 for _, _, v in table):
    print(f"FAIL: could not read the preset table from {sys.argv[1]} (its layout changed: update this check)")
    sys.exit(1)

words = {8: "eight", 9: "nine", 10: "ten", 11: "eleven", 12: "twelve"}
count = words.get(len(table), str(len(table)))

def number(v, unit):
    return f"{v:g} {unit}"

def difference(where, have, want):
    """The first entry where a list differs from the table's, for a failure a reader can act on."""
    for i, (h, w) in enumerate(zip(have, want)):
        if h != w:
            return f"{where}'s entry {i + 1} is {h!r}, the table's is {w!r}"
    return f"{where} lists {len(have)} presets, the table has {len(want)}"

# The README: one row per preset, in order, in the table under "## Presets".
section = readme.split("\n## Presets\n", 1)
if len(section) < 2:
    failures.append("the README has no \"## Presets\" section")
else:
    body = section[1].split("\n## ", 1)[0]
    rows = [[c.strip() for c in line.strip().strip("|").split("|")]
            for line in body.splitlines() if line.startswith("| ") and not line.startswith("| preset ")]
    if [r[0] for r in rows] != [n for n, _, _ in table]:
        failures.append(difference("the README", [r[0] for r in rows], [n for n, _, _ in table]))
    for (name, use, v), row in zip(table, rows):
        want = [number(v[0], "dB"), number(v[1], "%"), number(v[2], "%"), number(v[3], "dB"), "on" if v[4] else "off"]
        if len(row) != 8 or row[1] != use or row[3:8] != want:
            failures.append(f"the README's row for \"{name}\" is {row}, the table says: {use} | {' | '.join(want)}")
    if f"{count.capitalize()} named" not in body:
        failures.append(f"the README's presets section does not say \"{count.capitalize()} named\"")
    if all(v[5] for _, _, v in table):
        if f"TECHO 0 dB is on in all {count}" not in body:
            failures.append(f"the README does not say \"TECHO 0 dB is on in all {count}\"")
    else:
        failures.append("a preset has TECHO off: the README's table needs a TECHO column")

# The manual page: each preset as a tagged paragraph, its name and then what it is for.
listed = re.findall(r'^\.TP\n\.B "([^"]+)"\n(.+)$', manual.split("Each preset", 1)[-1], re.M)
if listed != [(n, u) for n, u, _ in table]:
    failures.append(difference("the manual page", listed, [(n, u) for n, u, _ in table]))
if f"{count.capitalize()} named presets" not in manual:
    failures.append(f"the manual page does not say \"{count.capitalize()} named presets\"")

for f in failures:
    print("FAIL:", f)
if not failures:
    print(f"presets: all {len(table)} listed, in order, by the README (with their values) and the manual page")
sys.exit(1 if failures else 0)
PY
