#!/usr/bin/python3
"""Compares two captures of the plug-in's window, both from brasko-host snapshot --demo
(so the same settings and readings): the one under Wine with the Linux one, the CLAP's
with the VST3's, or one at a HiDPI scale with the one at scale 1.

usage: ventanas.py REFERENCE.png OTHER.png [REFERENCE_NAME OTHER_NAME] [--scale S]
(the names, "Linux" and "Windows" by default, only label the report)

With --scale S, OTHER is the window drawn at scale S and REFERENCE at scale 1: the layout
simply grows. OTHER measures round(860 S) x round(450 S); every text's ink box is S times
the reference's, each edge within S px (a pixel of the reference is S pixels there); and
the logo is drawn from its own pixels, not enlarged: its edges' steepest steps in
brightness between neighbouring pixels (the 99th percentile) are more than half way from
the reference merely enlarged to the reference itself, and at scale 2 at least 80 % of
the reference's, where the enlargement stays under 70 % (the measure tells blur from
sharpness).
The layout outside the texts is not compared pixel by pixel at another scale.

- Same size.
- Text extents: for every text of the window (the rectangles the editor and the look
  and feel draw them into, with the palette colour each is drawn in at the default
  settings, narrowed where an arc or a pill's edge would share the rectangle), the
  bounding box of the text's ink: the pixels nearer the text's colour than half way from
  the rectangle's background (its median colour), that is at least half covered. Each of
  the four edges must be within 1 px of the reference's: glyph rasterisation may differ a
  little (Windows' GDI hands over the outlines), sizes and positions must not.
- Layout: outside the texts (their boxes grown by 2 px), the pixels must be the same but
  for anti-aliasing noise: a channel may differ by at most 24 of 255, and at most 0.5 %
  of those pixels may differ at all.
"""

import math
import sys

from PIL import Image

# (text, x, y, width, height, colour) as the window draws them at the default settings
# (caracter 55: "Cálido"; COMPENSAR and TECHO on) with the demo played through.
TINTA, CREMA, AMARILLO = (0x1C, 0x1B, 0x1D), (0xED, 0xEA, 0xE2), (0xFC, 0xE1, 0x4A)
PIEDRA, BLANCO, OLIVA = (0x9E, 0x9A, 0x90), (0xFF, 0xFF, 0xFF), (0x6B, 0x63, 0x50)
TEXTOS = [
    ("OVERSAMPLING x4 . FASE LINEAL", 560, 62, 277, 16, OLIVA),
    ("CARACTER title", 56, 116, 120, 16, OLIVA),
    ("character name", 143, 148, 125, 30, TINTA),
    ("character percent", 144, 178, 100, 16, OLIVA),
    ("SATURACION title", 300, 384, 260, 18, OLIVA),
    ("MEZCLA title", 593, 116, 100, 16, OLIVA),
    ("SALIDA title", 711, 116, 100, 16, OLIVA),
    ("mezcla value", 593, 207, 100, 20, TINTA),
    ("salida value", 711, 207, 100, 20, TINTA),
    ("IN label", 619, 257, 40, 16, PIEDRA),
    ("IN reading", 766, 257, 21, 16, CREMA),             # right of the meter's bar
    ("OUT label", 619, 287, 40, 16, PIEDRA),
    ("OUT reading", 766, 287, 21, 16, CREMA),
    ("COMPENSACION label", 619, 324, 120, 16, PIEDRA),
    ("compensation reading", 721, 324, 66, 16, CREMA),
    ("footer", 0, 422, 860, 16, OLIVA),
    ("DRIVE caption", 392, 191, 76, 16, PIEDRA),         # between the knob's ticks
    ("drive value", 352, 222, 156, 46, BLANCO),          # inside the knob's arc
    ("drive unit", 390, 280, 80, 18, AMARILLO),
    ("COMPENSAR switch", 626, 27, 87, 22, AMARILLO),     # inside the pill's edges
    ("TECHO switch", 761, 27, 67, 22, AMARILLO),
    ("Suave button", 53, 222, 47, 30, TINTA),
    ("Calido button", 113, 228, 33, 17, AMARILLO),       # the lit one, inside its pill
    ("Duro button", 159, 222, 47, 30, TINTA),
    ("Clip button", 212, 222, 47, 30, TINTA),
]

TOLERANCIA_BORDE = 1        # px, each edge of a text's ink
MARGEN_TEXTO = 2            # px around the texts left out of the layout comparison
TOLERANCIA_CANAL = 24       # of 255, per channel, outside the texts
FRACCION_DISTINTA = 0.005   # of the pixels outside the texts


def distancia(a, b):
    return sum((x - y) ** 2 for x, y in zip(a[:3], b[:3])) ** 0.5


def caja_de_tinta(imagen, x, y, ancho, alto, color):
    pixeles = [imagen.getpixel((i, j))[:3] for j in range(y, y + alto) for i in range(x, x + ancho)]
    fondo = tuple(sorted(p[c] for p in pixeles)[len(pixeles) // 2] for c in range(3))
    umbral = 0.5 * distancia(fondo, color)
    tinta = [(i, j) for j in range(y, y + alto) for i in range(x, x + ancho)
             if distancia(imagen.getpixel((i, j)), color) < umbral]
    if not tinta:
        return None, 0
    xs, ys = [p[0] for p in tinta], [p[1] for p in tinta]
    return (min(xs), min(ys), max(xs), max(ys)), len(tinta)


LOGO = (26, 12, 206, 70)     # x, y, width, height


def nitidez(imagen, x, y, ancho, alto):
    gris = imagen.convert("L")
    pasos = sorted(abs(gris.getpixel((i + 1, j)) - gris.getpixel((i, j)))
                   for j in range(y, y + alto) for i in range(x, x + ancho - 1))
    return pasos[len(pasos) * 99 // 100]


def escalado(r, escala):
    x, y, ancho, alto = r
    x0, y0 = int(x * escala), int(y * escala)
    return x0, y0, int(round((x + ancho) * escala)) - x0, int(round((y + alto) * escala)) - y0


def comparar_a_escala(referencia, otra, escala, uno, otro):
    fallos = []
    # Halves round up, as the framework rounds a scaled size (round() here would halve to even).
    esperado = (math.floor(referencia.size[0] * escala + 0.5), math.floor(referencia.size[1] * escala + 0.5))
    print(f"  size: {uno} {referencia.size[0]} x {referencia.size[1]}, {otro} {otra.size[0]} x {otra.size[1]}"
          f" (expected {esperado[0]} x {esperado[1]} at scale {escala})")
    if otra.size != esperado:
        print(f"FAILED: {otro} measures {otra.size}, not {esperado}", file=sys.stderr)
        return 1

    print(f"  {'text':<32}{uno + ' ink box x S':<28}{otro + ' ink box':<28}edges differ by")
    for nombre, x, y, ancho, alto, color in TEXTOS:
        caja_r, tinta_r = caja_de_tinta(referencia, x, y, ancho, alto, color)
        caja_o, tinta_o = caja_de_tinta(otra, *escalado((x, y, ancho, alto), escala), color)
        if caja_r is None or tinta_r < 6:
            fallos.append(f"{nombre}: no text found in the {uno} window (the check would prove nothing)")
            continue
        if caja_o is None:
            fallos.append(f"{nombre}: no text in the {otro} window")
            continue
        # Ink pixel i covers [i, i + 1) at scale 1: [S i, S (i + 1)) at scale S.
        esperada = (caja_r[0] * escala, caja_r[1] * escala, (caja_r[2] + 1) * escala - 1, (caja_r[3] + 1) * escala - 1)
        diferencias = [abs(a - b) for a, b in zip(esperada, caja_o)]
        print(f"  {nombre:<32}{str(tuple(round(v, 1) for v in esperada)):<28}{str(caja_o):<28}"
              f"{max(diferencias):.1f} px")
        if max(diferencias) > escala:
            fallos.append(f"{nombre}: ink box {caja_o} in the {otro} window, {esperada} expected")

    nitida_r = nitidez(referencia, *LOGO)
    nitida_o = nitidez(otra, *escalado(LOGO, escala))
    ampliada = referencia.resize(otra.size, Image.BICUBIC)
    nitida_a = nitidez(ampliada, *escalado(LOGO, escala))
    print(f"  logo sharpness (99th percentile of neighbouring pixels' brightness steps): {uno} {nitida_r}, "
          f"{otro} {nitida_o}, {uno} merely enlarged {nitida_a}")
    # Sharper than half way from the merely enlarged picture to the one at scale 1; at twice
    # the size, at least 80 % of the latter's measure, which an enlargement stays well under.
    if nitida_o <= (nitida_r + nitida_a) / 2:
        fallos.append(f"the logo is blurred in the {otro} window ({nitida_o}: nearer {nitida_a} than {nitida_r})")
    if escala >= 2:
        if nitida_a >= 0.7 * nitida_r:
            fallos.append("the sharpness measure does not tell an enlarged logo from a sharp one")
        if nitida_o < 0.8 * nitida_r:
            fallos.append(f"the logo is blurred in the {otro} window ({nitida_o} against {nitida_r})")

    if fallos:
        for f in fallos:
            print(f"FAILED: {f}", file=sys.stderr)
        return 1
    print(f"  the same window at scale {escala}: every text where S times its place, the logo as sharp")
    return 0


def main():
    argumentos = sys.argv[1:]
    escala = None
    if "--scale" in argumentos:
        i = argumentos.index("--scale")
        escala = float(argumentos[i + 1])
        del argumentos[i:i + 2]
    linux = Image.open(argumentos[0]).convert("RGB")
    windows = Image.open(argumentos[1]).convert("RGB")
    uno, otro = (argumentos[2], argumentos[3]) if len(argumentos) > 3 else ("Linux", "Windows")
    if escala is not None:
        return comparar_a_escala(linux, windows, escala, uno, otro)
    fallos = []

    print(f"  size: {uno} {linux.size[0]} x {linux.size[1]}, {otro} {windows.size[0]} x {windows.size[1]}")
    if linux.size != windows.size:
        print("FAILED: the windows have different sizes", file=sys.stderr)
        return 1

    print(f"  {'text':<32}{uno + ' ink box':<24}{otro + ' ink box':<24}edges differ by")
    fuera = set()
    for nombre, x, y, ancho, alto, color in TEXTOS:
        caja_l, tinta_l = caja_de_tinta(linux, x, y, ancho, alto, color)
        caja_w, tinta_w = caja_de_tinta(windows, x, y, ancho, alto, color)
        if caja_l is None or tinta_l < 6:
            fallos.append(f"{nombre}: no text found in the {uno} window (the check would prove nothing)")
            continue
        if caja_w is None:
            fallos.append(f"{nombre}: no text in the {otro} window")
            continue
        diferencias = [abs(a - b) for a, b in zip(caja_l, caja_w)]
        print(f"  {nombre:<32}{str(caja_l):<24}{str(caja_w):<24}{max(diferencias)} px"
              f"  (ink {tinta_l} / {tinta_w} px)")
        if max(diferencias) > TOLERANCIA_BORDE:
            fallos.append(f"{nombre}: ink box {caja_w} in the {otro} window, {caja_l} in the {uno} one")
        for caja in (caja_l, caja_w):
            for j in range(max(0, caja[1] - MARGEN_TEXTO), min(linux.size[1], caja[3] + MARGEN_TEXTO + 1)):
                for i in range(max(0, caja[0] - MARGEN_TEXTO), min(linux.size[0], caja[2] + MARGEN_TEXTO + 1)):
                    fuera.add((i, j))

    comparados, distintos, maximo = 0, 0, 0
    for j in range(linux.size[1]):
        for i in range(linux.size[0]):
            if (i, j) in fuera:
                continue
            a, b = linux.getpixel((i, j)), windows.getpixel((i, j))
            d = max(abs(p - q) for p, q in zip(a, b))
            comparados += 1
            distintos += d > 0
            maximo = max(maximo, d)
            if d > TOLERANCIA_CANAL:
                fallos.append(f"pixel ({i}, {j}) outside the texts: {uno} {a}, {otro} {b}")
    fraccion = distintos / max(comparados, 1)
    print(f"  outside the texts: {comparados} pixels, {distintos} differ ({100 * fraccion:.3f} %), "
          f"largest channel difference {maximo}")
    if fraccion > FRACCION_DISTINTA:
        fallos.append(f"{100 * fraccion:.3f} % of the pixels outside the texts differ")

    if fallos:
        for f in fallos[:20]:
            print(f"FAILED: {f}", file=sys.stderr)
        if len(fallos) > 20:
            print(f"... and {len(fallos) - 20} more", file=sys.stderr)
        return 1
    print("  the same window: every text within 1 px, the rest identical within the tolerance")
    return 0


if __name__ == "__main__":
    sys.exit(main())
