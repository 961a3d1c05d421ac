"""Checks brasko-host check's report (on stdin) of the built CLAP against what hosts must see.

usage: report.py CLAP_ID VERSION CONTRACT.txt FIXTURES_DIR GUI_API
CONTRACT.txt: the parameter contract, id|name|minimum|maximum|default|LV2 unit|CLAP ID.
FIXTURES_DIR: what today's CLAP (1.1.0) reported (descripcion.txt, clap-info.txt); hosts'
sessions hold what it said.
"""
import sys

clap_id, version, contract, fixtures, gui_api = sys.argv[1:6]
failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


def table(path):
    """The rows of a fixture, split at '|', comments and the header left out."""
    rows = [line.rstrip("\n").split("|") for line in open(path, encoding="utf-8")
            if line.strip() and not line.startswith("#")]
    return rows


report = {}
for line in sys.stdin:
    key, _, value = line.rstrip("\r\n").partition("|")
    report.setdefault(key, []).append(value)


def one(key):
    values = report.get(key, [])
    return values[0] if len(values) == 1 else None


checks = [line.split("|", 2) for line in report.get("check", [])]
for status, name, detail in checks:
    check(status == "ok", f"check {name}: {detail}")
check(len(checks) >= 10, f"only {len(checks)} checks ran")

for field, expected in (("id", clap_id), ("name", "Brasko 808"), ("vendor", "Verdascor Studios"),
                        ("version", version), ("url", "https://verdascorstudios.com"),
                        ("description", "Brasko 808"), ("features", "audio-effect distortion stereo")):
    check(one(f"descriptor.{field}") == expected, f"descriptor {field} is {one(f'descriptor.{field}')!r}, expected {expected!r}")



def described_params(path):
    """Today's parameters from descripcion.txt: ID, name, flags, min, max, default, default text."""
    params, text = [], None
    for line in open(path, encoding="utf-8"):
        words = line.split()
        if line.startswith("  id ") and " name " in line:
            name = line.split('"')[1]
            after = line.split('"', 4)[4].split()
            fields = dict(zip(after[0::2], after[1::2]))
            params.append([words[1], name, f"0x{int(fields['flags']):x}", fields["min"], fields["max"], fields["default"]])
            text = None
        elif line.startswith("    text ") and text is None and params:
            text = line.split('"')[1]
            params[-1].append(text)
    return params


# The parameters: the contract's numbers, and the flags and texts today's CLAP reported.
rows = [line.rstrip("\n").split("|") for line in open(contract, encoding="utf-8") if line.strip()]
today = described_params(f"{fixtures}/descripcion.txt")
params = [value.split("|") for value in report.get("params", [])]
check(one("params.count") == str(len(today)) and len(params) == len(today),
      f"{one('params.count')} parameters, expected {len(today)} (the six and the host's bypass)")
for param, row, before in zip(params, rows + [None], today):
    number, name, flags = param[0], param[1], param[2]
    fields = dict(field.split(" ", 1) for field in param[3:])
    check(number == before[0] and name == before[1], f"parameter {number} {name!r}, today {before[0]} {before[1]!r}")
    check(flags == f"flags {before[2]}", f"{name}: {flags}, today {before[2]}")
    for key, column in (("min", 3), ("max", 4), ("default", 5), ("current", 5)):
        check(abs(float(fields[key]) - float(before[column])) < 1e-6, f"{name}: {key} {fields[key]}, today {before[column]}")
    check(fields["text"] == before[6], f"{name}: default text {fields['text']!r}, today {before[6]!r}")
    check(fields["module"] == "''", f"{name}: module {fields['module']}")
    if row is not None:
        pid, cname, minimum, maximum, default, _, clap = row
        check(number == clap and name == cname, f"{pid}: {number} {name!r}, the contract says {clap} {cname!r}")
        check(float(fields["min"]) == float(minimum) and float(fields["max"]) == float(maximum)
              and abs(float(fields["default"]) - float(default)) < 1e-6, f"{pid}: range or default not the contract's")

# Ports, latency, tail, the state's size: as today.
info = {row[0]: row[1:] for row in table(f"{fixtures}/clap-info.txt")}
for side in ("input", "output"):
    seen = report.get(f"audio-ports.{side}", [])
    check(seen == ["|".join(info[f"audio-ports.{side}"])], f"{side} ports {seen}, today {info[f'audio-ports.{side}']}")
for key in ("latency", "tail", "state.bytes-written"):
    check(one(key) == info[key][0], f"{key} {one(key)}, today {info[key][0]}")

offered = (one("extensions implemented") or "").split()
# On X11 the window runs on the host's timers (and file descriptors); a win32 window has the
# system's own message loop.
needed = ["clap.audio-ports", "clap.gui", "clap.latency", "clap.params", "clap.state", "clap.tail"]
if gui_api == "x11":
    needed += ["clap.timer-support", "clap.posix-fd-support"]
for extension in needed:
    check(extension in offered, f"{extension} is not offered ({offered})")
check(gui_api in (one("gui.api_supported") or "").split(), f"no {gui_api} window: {one('gui.api_supported')}")

if failures:
    print("brasko-host check: FAILED")
    for failure in failures:
        print("  " + failure)
    sys.exit(1)
print(f"brasko-host check: {clap_id} {version}, {len(params)} parameters, {len(checks)} checks passed, "
      f"latency {one('latency')}, state {one('state.bytes-written')} bytes, {gui_api} window: as today")
