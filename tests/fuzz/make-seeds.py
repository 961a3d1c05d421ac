#!/usr/bin/env python3
"""Writes the fuzz targets' seed corpora (tests/fuzz/seeds/), small inputs of the kinds
each target takes: saved states (well-formed, with a value missing, with values that are
not numbers, under another root), the LV2 state string, WAV and AIFF files, and random
starts for the targets whose input is a structure of their own. Run it from tests/fuzz."""
import base64
import io
import math
import os
import random
import struct
import wave

random.seed(808)


def juce_state(xml: str) -> bytes:
    """The framework's binary wrapping of XML: "VC2!", the length, the text and a NUL."""
    text = xml.encode("utf-8") + b"\0"
    return struct.pack("<II", 0x21324356, len(text)) + text


PARAMS = [("drive", "12.0"), ("caracter", "55.0"), ("mezcla", "100.0"), ("salida", "0.0"),
          ("compensar", "1.0"), ("techo", "1.0")]


def xml(values, root="BRASKO808"):
    children = "".join(f'<PARAM id="{i}" value="{v}"/>' for i, v in values)
    return f'<?xml version="1.0" encoding="UTF-8"?>\n\n<{root}>{children}</{root}>\n'


STATES = {
    "por-defecto": juce_state(xml(PARAMS)),
    "valores": juce_state(xml([("drive", "27.3"), ("caracter", "91.0"), ("mezcla", "40.0"), ("salida", "-7.5"),
                               ("compensar", "0.0"), ("techo", "0.0")])),
    "falta-uno": juce_state(xml(PARAMS[:3] + PARAMS[4:])),
    "no-numero": juce_state(xml([("drive", "nan"), ("caracter", "1e39"), ("mezcla", "abc"), ("salida", "-inf")]
                                + PARAMS[4:])),
    "otra-raiz": juce_state(xml(PARAMS, root="OTRO")),
    "minusculas": juce_state(xml(PARAMS, root="brasko808")),
    "repetido": juce_state(xml(PARAMS + [("drive", "3.0")])),
    "vacio": b"",
}


def write(target, name, data):
    os.makedirs(f"seeds/{target}", exist_ok=True)
    with open(f"seeds/{target}/{name}", "wb") as f:
        f.write(data)


def wav16(channels, frames, rate=48000):
    out = io.BytesIO()
    with wave.open(out, "wb") as w:
        w.setnchannels(channels)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(b"".join(struct.pack("<h", int(8000 * ((i * 37) % 100 - 50) / 50))
                               for i in range(frames * channels)))
    return out.getvalue()


def wav_float(channels, frames, rate=44100):
    data = b"".join(struct.pack("<f", ((i * 13) % 50 - 25) / 25.0) for i in range(frames * channels))
    fmt = struct.pack("<HHIIHH", 3, channels, rate, rate * 4 * channels, 4 * channels, 32)
    body = b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt + b"data" + struct.pack("<I", len(data)) + data
    return b"RIFF" + struct.pack("<I", len(body)) + body


def aiff16(channels, frames, rate=44100):
    exponent = 16383 + int(math.floor(math.log2(rate)))
    mantissa = int(rate * 2 ** (63 - (exponent - 16383)))
    data = b"".join(struct.pack(">h", ((i * 53) % 200 - 100) * 100) for i in range(frames * channels))
    comm = struct.pack(">hIh", channels, frames, 16) + struct.pack(">HQ", exponent, mantissa)
    ssnd = struct.pack(">II", 0, 0) + data
    body = b"AIFF" + b"COMM" + struct.pack(">I", len(comm)) + comm + b"SSND" + struct.pack(">I", len(ssnd)) + ssnd
    return b"FORM" + struct.pack(">I", len(body)) + body


for name, data in STATES.items():
    write("fuzz_estado", name, data)
    write("fuzz_estado_vst3", name, data)

# The LV2 state string is the same block in base64; the last two bytes pick the key and
# the type (the first of each: the state string, atom:String).
for name in ("por-defecto", "valores", "no-numero"):
    write("fuzz_estado_lv2", name, base64.b64encode(STATES[name]) + b"\0" + b"\x00\x00")
write("fuzz_estado_lv2", "programa", struct.pack("<i", 3) + b"\x02\x01")

for target in ("fuzz_parametros", "fuzz_opciones_lv2", "fuzz_eventos_lv2"):
    for k in range(4):
        write(target, f"azar-{k}", bytes(random.randrange(256) for _ in range(64 + 64 * k)))

write("fuzz_audio", "mono16.wav", wav16(1, 64))
write("fuzz_audio", "estereo16.wav", wav16(2, 48))
write("fuzz_audio", "estereo-float.wav", wav_float(2, 32))
write("fuzz_audio", "mono16.aiff", aiff16(1, 40))
write("fuzz_audio", "tres-canales.wav", wav16(3, 16))
write("fuzz_audio", "truncado.wav", wav16(2, 64)[:100])

# The VST3 client's own section after the processor's state: 8 zero bytes, a value tree
# "JUCEPrivateData" holding the bypass, its 64-bit size and "JUCEPrivateData" again. The
# damaged sizes the client once trusted (it read outside the block) are kept as regressions.
MARCA = b"JUCEPrivateData"


def vst3_state(state: bytes, bypass: bool, size=None) -> bytes:
    section = MARCA + b"\0" + b"\x01\x01" + b"Bypass\0" + b"\x01\x01" + (b"\x02" if bypass else b"\x03") + b"\x00"
    return state + bytes(8) + section + struct.pack("<Q", len(section) if size is None else size) + MARCA


OWN = STATES["valores"]
FULL = len(vst3_state(OWN, True)) - len(MARCA) - 16
VST3_STATES = {
    "con-bypass": vst3_state(OWN, True),
    "regresion-seccion-23-bytes": struct.pack("<Q", 1) + MARCA,
    "regresion-seccion-1-mib": vst3_state(OWN, True, 1 << 20),
    "regresion-seccion-cero": vst3_state(OWN, True, 0),
    "regresion-seccion-uno-de-mas": vst3_state(OWN, True, FULL + 1),
    "regresion-seccion-2-31": vst3_state(OWN, True, 1 << 31),
    "regresion-seccion-negativa": vst3_state(OWN, True, (1 << 64) - 1),
}
for name, data in VST3_STATES.items():
    write("fuzz_estado_vst3", name, data)
