#include "editor/Textos.h"

juce::String etiquetaCaracter (double caracter)
{
    if (caracter < 25.0) return utf8 (nombresCaracter[0]);
    if (caracter < 62.0) return utf8 (nombresCaracter[1]);
    if (caracter < 88.0) return utf8 (nombresCaracter[2]);
    return utf8 (nombresCaracter[3]);
}

juce::String enMayusculas (const juce::String& texto)
{
    juce::String resultado;
    resultado.preallocateBytes (texto.getNumBytesAsUTF8());

    for (auto c : texto)
    {
        if ((c >= 'a' && c <= 'z') || (c >= 0xe0 && c <= 0xfe && c != 0xf7))   // ASCII and Latin-1: a fixed offset
            c -= 0x20;
        else if (c == 0xff)                                                   // ÿ
            c = 0x178;
        else if (c > 0xff)
            c = juce::CharacterFunctions::toUpperCase (c);

        resultado << juce::String::charToString (c);
    }

    return resultado;
}

juce::String tituloSaturacion (double caracter)
{
    return utf8 ("SATURACIÓN  ·  ") + enMayusculas (etiquetaCaracter (caracter));
}

juce::String textoValor (Parametro p, double valor)
{
    const auto& d = definicion (p);

    if (d.interruptor)
        return utf8 (valor >= 0.5 ? "activado" : "desactivado");

    const auto numero = d.paso >= 1.0f ? juce::String (juce::roundToInt (valor)) : juce::String ((float) valor, 1);
    return numero + " " + utf8 (d.unidad);
}
