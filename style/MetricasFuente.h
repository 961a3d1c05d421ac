#pragma once

#include <juce_core/juce_core.h>

#include <optional>

// The vertical metrics of a TrueType font, as each platform's font engine reads them.
// FreeType (the framework on Linux) sizes and places text by the hhea table's ascender
// and descender; GDI (the framework on Windows, for a font loaded from memory) by the
// OS/2 table's usWinAscent and usWinDescent. Plus Jakarta Sans has 1038 + 222 units in
// the first and 1296 + 356 in the second, so on Windows the same height would draw its
// glyphs 24 % smaller and place them lower.
namespace metricasFuente
{
    struct Verticales
    {
        int ascenderHhea = 0;
        int descenderHhea = 0;        // negative below the baseline, as the table has it
        int ascenderWindows = 0;
        int descenderWindows = 0;     // positive below the baseline, as the table has it
    };

    // Both tables' values, or nothing when the data is not a font that has both.
    std::optional<Verticales> leer (const void* datos, size_t tamano);

    // A copy of the font whose Windows metrics are its hhea ones, the table's and the
    // file's checksums made right again: on Windows it is then sized and placed exactly
    // as on Linux. An empty block when the data is not a font with both tables.
    juce::MemoryBlock conMetricasWindowsDeHhea (const void* datos, size_t tamano);
}
