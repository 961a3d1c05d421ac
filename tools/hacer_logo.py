#!/usr/bin/python3
"""Draws resources/logo.png: the product name in the palette on a transparent
background, 847 x 288 RGBA, lettered in the embedded Plus Jakarta Sans ExtraBold.

Run from anywhere with Debian's python3-pil:  /usr/bin/python3 tools/hacer_logo.py

The PNG is written by hand so that it holds only IHDR, IDAT and IEND: the
editor decodes it from memory and nothing else in it would ever be read.
"""

import pathlib
import struct
import zlib

from PIL import Image, ImageDraw, ImageFont

RAIZ = pathlib.Path(__file__).resolve().parent.parent
RECURSOS = RAIZ / "resources"

ANCHO, ALTO = 847, 288

TINTA = (0x1C, 0x1B, 0x1D, 0xFF)
AMARILLO = (0xFC, 0xE1, 0x4A, 0xFF)
OLIVA = (0x6B, 0x63, 0x50, 0xFF)
SOMBRA = (0x00, 0x00, 0x00, 0x29)


def fuente(tamano):
    return ImageFont.truetype(str(RECURSOS / "PlusJakartaSans-ExtraBold.ttf"), tamano)


def dibujar():
    imagen = Image.new("RGBA", (ANCHO, ALTO), (0, 0, 0, 0))
    lapiz = ImageDraw.Draw(imagen)

    nombre = fuente(132)
    numero = fuente(104)
    pie = fuente(38)

    # "BRASKO" in ink, on the left, its baseline shared with the badge text.
    x, linea_base = 8, 160
    lapiz.text((x, linea_base), "BRASKO", font=nombre, fill=TINTA, anchor="ls")
    fin_nombre = x + lapiz.textlength("BRASKO", font=nombre)

    # "808" in yellow on a dark pill, so it reads on the editor's yellow face.
    ancho_numero = lapiz.textlength("808", font=numero)
    izquierda = fin_nombre + 16
    caja = (izquierda, 42, izquierda + ancho_numero + 44, 180)
    sombra = (caja[0], caja[1] + 8, caja[2], caja[3] + 8)
    lapiz.rounded_rectangle(sombra, radius=34, fill=SOMBRA)
    lapiz.rounded_rectangle(caja, radius=34, fill=TINTA)
    centro_x = (caja[0] + caja[2]) / 2
    lapiz.text((centro_x, linea_base - 6), "808", font=numero, fill=AMARILLO, anchor="ms")

    # Maker line, letter-spaced by hand.
    texto = "VERDASCOR STUDIOS"
    espacio = 9
    px = x + 6
    for letra in texto:
        lapiz.text((px, 246), letra, font=pie, fill=OLIVA, anchor="ls")
        px += lapiz.textlength(letra, font=pie) + espacio

    return imagen


def trozo(tipo, datos):
    cuerpo = tipo + datos
    return struct.pack(">I", len(datos)) + cuerpo + struct.pack(">I", zlib.crc32(cuerpo) & 0xFFFFFFFF)


def escribir_png(imagen, ruta):
    ancho, alto = imagen.size
    crudo = imagen.tobytes()
    fila = ancho * 4
    filtrado = b"".join(b"\x00" + crudo[y * fila:(y + 1) * fila] for y in range(alto))
    cabecera = struct.pack(">IIBBBBB", ancho, alto, 8, 6, 0, 0, 0)
    with open(ruta, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(trozo(b"IHDR", cabecera))
        f.write(trozo(b"IDAT", zlib.compress(filtrado, 9)))
        f.write(trozo(b"IEND", b""))


if __name__ == "__main__":
    escribir_png(dibujar(), RECURSOS / "logo.png")
