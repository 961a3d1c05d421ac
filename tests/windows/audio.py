#!/usr/bin/python3
"""Compares two renders of the host tool (32-bit float WAV): same channels, rate and
length, and every sample identical. The Windows module runs the same engine code on the
same vector path as the Linux one (the shaper's tanh performs the C library's float
operations itself), so the tolerance is zero.

usage: audio.py NAME LINUX.wav WINDOWS.wav
"""

import array
import struct
import sys

TOLERANCIA = 0.0


def leer_wav(ruta):
    with open(ruta, "rb") as f:
        datos = f.read()
    if datos[:4] != b"RIFF" or datos[8:12] != b"WAVE":
        raise ValueError(f"{ruta}: not a WAV file")
    formato, muestras, pos = None, None, 12
    while pos + 8 <= len(datos):
        etiqueta, largo = datos[pos:pos + 4], struct.unpack("<I", datos[pos + 4:pos + 8])[0]
        cuerpo = datos[pos + 8:pos + 8 + largo]
        if etiqueta == b"fmt ":
            formato = struct.unpack("<HHIIHH", cuerpo[:16])
        elif etiqueta == b"data":
            muestras = array.array("f")
            muestras.frombytes(cuerpo)
        pos += 8 + largo + (largo & 1)
    if formato is None or muestras is None:
        raise ValueError(f"{ruta}: no fmt or data chunk")
    codigo, canales, frecuencia, _, _, bits = formato
    if (codigo, bits) not in ((3, 32), (0xFFFE, 32)):
        raise ValueError(f"{ruta}: not 32-bit float")
    return canales, frecuencia, muestras


def main():
    nombre, linux, windows = sys.argv[1:4]
    cl, fl, ml = leer_wav(linux)
    cw, fw, mw = leer_wav(windows)
    if (cl, fl, len(ml)) != (cw, fw, len(mw)):
        print(f"  {nombre}: Linux {cl} ch, {fl} Hz, {len(ml) // cl} frames; "
              f"Windows {cw} ch, {fw} Hz, {len(mw) // max(cw, 1)} frames")
        return 1
    maxima = max((abs(a - b) for a, b in zip(ml, mw)), default=0.0)
    distintas = sum(1 for a, b in zip(ml, mw) if a != b)
    pico = max((abs(a) for a in ml), default=0.0)
    print(f"  {nombre:<28} {len(ml) // cl} frames x {cl} ch, peak {pico:.4f}: "
          f"max difference {maxima:g}, {distintas} samples differ")
    return 0 if maxima <= TOLERANCIA and pico > 0.0 else 1


if __name__ == "__main__":
    sys.exit(main())
