"""Checks clap-info's JSON report (on stdin) of the built CLAP against what hosts must see.

usage: clap_info.py CLAP_ID VERSION CONTRACT.txt GUI_API
CONTRACT.txt: the parameter contract, id|name|minimum|maximum|default|LV2 unit|CLAP ID.
"""
import json
import sys

clap_id, version, contract, gui_api = sys.argv[1:5]
failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


report = json.load(sys.stdin)
check(report.get("plugin_count") == 1, f"plugin count {report.get('plugin_count')}, expected 1")
plugin = report["plugins"][0]
descriptor = plugin["descriptor"]
for field, expected in (("id", clap_id), ("name", "Brasko 808"), ("vendor", "Verdascor Studios"),
                        ("version", version)):
    check(descriptor.get(field) == expected, f"descriptor {field} is {descriptor.get(field)!r}, expected {expected!r}")
check(descriptor.get("features") == ["audio-effect", "distortion", "stereo"],
      f"features are {descriptor.get('features')}")

extensions = plugin["extensions"]
params = extensions["clap.params"]
rows = [line.rstrip("\n").split("|") for line in open(contract, encoding="utf-8") if line.strip()]
infos = params.get("param-info", [])
check(params.get("param-count") == len(rows) + 1, f"{params.get('param-count')} parameters, expected {len(rows)} and the bypass")
for row, info in zip(rows, infos):
    pid, name, minimum, maximum, default, _, number = row
    values = info["values"]
    check(int(info["id"], 16) == int(number), f"{pid}: CLAP ID {info['id']}, expected {int(number):#x}")
    check(info["name"] == name, f"{pid}: name {info['name']!r}, expected {name!r}")
    for key, expected in (("min", minimum), ("max", maximum), ("default", default), ("current", default)):
        check(abs(values[key] - float(expected)) < 1e-6, f"{pid}: {key} {values[key]}, expected {expected}")
    check("auto" in info["flags"], f"{pid}: not automatable ({info['flags']})")
    check(("stepped" in info["flags"]) == (float(maximum) - float(minimum) == 1.0),
          f"{pid}: stepped only for the switches ({info['flags']})")
    check("bypass" not in info["flags"], f"{pid}: flagged as the bypass")
if len(infos) == len(rows) + 1:
    bypass = infos[-1]
    check(bypass["name"] == "Bypass" and {"bypass", "auto", "stepped"} <= set(bypass["flags"]),
          f"the last parameter is not the host's bypass: {bypass}")

ports = extensions["clap.audio-ports"]
for side in ("input", "output"):
    check(ports.get(f"{side}-port-count") == 1, f"{ports.get(f'{side}-port-count')} {side} ports, expected 1")
    for port in ports.get(f"{side}-ports", []):
        check(port["channel-count"] == 2 and port.get("port-type") == "stereo", f"{side} port is not stereo: {port}")
check(extensions["clap.latency"].get("latency") == 61, f"latency {extensions['clap.latency']}, expected 61")
check(extensions["clap.state"].get("bytes-written", 0) > 0, f"no state saved: {extensions['clap.state']}")
check(gui_api in extensions["clap.gui"].get("api_supported", []), f"no {gui_api} GUI: {extensions['clap.gui']}")

if failures:
    print("clap-info: FAILED")
    for failure in failures:
        print("  " + failure)
    sys.exit(1)
print(f"clap-info: {descriptor['id']} {descriptor['version']}, {len(infos)} parameters, "
      f"latency 61, state {extensions['clap.state']['bytes-written']} bytes, {gui_api} GUI: as expected")
