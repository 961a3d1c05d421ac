#include "style/MetricasFuente.h"

namespace metricasFuente
{
    namespace
    {
        // The font's tables, read from the table directory; all numbers are big-endian.
        struct Fuente
        {
            const juce::uint8* bytes;
            size_t tamano;

            juce::uint32 leer32 (size_t en) const
            {
                return (juce::uint32) bytes[en] << 24 | (juce::uint32) bytes[en + 1] << 16
                     | (juce::uint32) bytes[en + 2] << 8 | (juce::uint32) bytes[en + 3];
            }

            juce::uint16 leer16 (size_t en) const
            {
                return (juce::uint16) (bytes[en] << 8 | bytes[en + 1]);
            }

            // Where the table's entry in the directory is, if the table is whole and at
            // least `largoMinimo` bytes long.
            std::optional<size_t> entrada (const char* etiqueta, size_t largoMinimo) const
            {
                if (tamano < 12)
                    return {};

                const size_t tablas = leer16 (4);

                for (size_t i = 0; i < tablas && 12 + 16 * (i + 1) <= tamano; ++i)
                {
                    const size_t en = 12 + 16 * i;

                    if (std::memcmp (bytes + en, etiqueta, 4) != 0)
                        continue;

                    const size_t inicio = leer32 (en + 8), largo = leer32 (en + 12);

                    if (largo >= largoMinimo && inicio <= tamano && largo <= tamano - inicio)
                        return en;

                    return {};
                }

                return {};
            }

            size_t inicioDe (size_t entrada) const { return leer32 (entrada + 8); }
            size_t largoDe (size_t entrada) const  { return leer32 (entrada + 12); }

            // The sum of the big-endian 32-bit words of a range, the last one padded with zeros.
            juce::uint32 sumaDeComprobacion (size_t inicio, size_t largo) const
            {
                juce::uint32 suma = 0;

                for (size_t i = 0; i < largo; i += 4)
                    for (size_t j = 0; j < 4; ++j)
                        suma += (juce::uint32) (i + j < largo ? bytes[inicio + i + j] : 0) << (24 - 8 * j);

                return suma;
            }
        };

        constexpr size_t largoHhea = 36;
        constexpr size_t largoOs2 = 78;          // version 0 already ends with the Windows metrics
        constexpr size_t largoHead = 54;
        constexpr size_t enAscenderHhea = 4, enDescenderHhea = 6;
        constexpr size_t enAscenderWindows = 74, enDescenderWindows = 76;
        constexpr size_t enAjusteHead = 8;       // head.checkSumAdjustment
        constexpr juce::uint32 constanteAjuste = 0xb1b0afba;

        void escribir16 (juce::uint8* en, juce::uint16 valor)
        {
            en[0] = (juce::uint8) (valor >> 8);
            en[1] = (juce::uint8) valor;
        }

        void escribir32 (juce::uint8* en, juce::uint32 valor)
        {
            for (int i = 0; i < 4; ++i)
                en[i] = (juce::uint8) (valor >> (24 - 8 * i));
        }
    }

    std::optional<Verticales> leer (const void* datos, size_t tamano)
    {
        const Fuente fuente { static_cast<const juce::uint8*> (datos), datos != nullptr ? tamano : 0 };
        const auto hhea = fuente.entrada ("hhea", largoHhea);
        const auto os2 = fuente.entrada ("OS/2", largoOs2);

        if (! hhea || ! os2)
            return {};

        const auto h = fuente.inicioDe (*hhea), o = fuente.inicioDe (*os2);
        return Verticales { (juce::int16) fuente.leer16 (h + enAscenderHhea),
                            (juce::int16) fuente.leer16 (h + enDescenderHhea),
                            fuente.leer16 (o + enAscenderWindows),
                            fuente.leer16 (o + enDescenderWindows) };
    }

    juce::MemoryBlock conMetricasWindowsDeHhea (const void* datos, size_t tamano)
    {
        const auto metricas = leer (datos, tamano);

        if (! metricas)
            return {};

        juce::MemoryBlock copia (datos, tamano);
        auto* bytes = static_cast<juce::uint8*> (copia.getData());
        const Fuente fuente { bytes, tamano };
        const auto os2 = *fuente.entrada ("OS/2", largoOs2);
        const auto inicioOs2 = fuente.inicioDe (os2);

        escribir16 (bytes + inicioOs2 + enAscenderWindows, (juce::uint16) juce::jmax (0, metricas->ascenderHhea));
        escribir16 (bytes + inicioOs2 + enDescenderWindows, (juce::uint16) juce::jmax (0, -metricas->descenderHhea));
        escribir32 (bytes + os2 + 4, fuente.sumaDeComprobacion (inicioOs2, fuente.largoDe (os2)));

        // The whole file must sum to the constant: head.checkSumAdjustment makes it so.
        if (const auto head = fuente.entrada ("head", largoHead))
        {
            auto* ajuste = bytes + fuente.inicioDe (*head) + enAjusteHead;
            escribir32 (ajuste, 0);
            escribir32 (ajuste, constanteAjuste - fuente.sumaDeComprobacion (0, tamano));
        }

        return copia;
    }
}
