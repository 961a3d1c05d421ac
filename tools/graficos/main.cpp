// brasko-charts: draws the README's charts from the project's own code and figures.
//   brasko-charts curves OUT.png
//   brasko-charts spectrum OUT.png
//   brasko-charts costs BENCHMARKS.md OUT.png
#include "Graficos.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>

int main (int argc, char** argv)
{
    // Keeps JUCE's message manager and GUI services alive until main returns, so it comes before
    // any drawing.
    juce::ScopedJuceInitialiser_GUI marco;
    juce::StringArray argumentos (argv + 1, argc - 1);
    const auto uso = "usage: brasko-charts curves OUT.png | spectrum OUT.png | costs BENCHMARKS.md OUT.png";
    // Relative paths resolve against the working directory; absolute ones pass through unchanged.
    const auto archivo = [] (const juce::String& ruta) { return juce::File::getCurrentWorkingDirectory().getChildFile (ruta); };
    juce::String error;
    bool bien = false;

    // The argument count is tested first, so a command with too few or too many arguments falls
    // through to the usage text.
    if (argumentos.size() == 2 && argumentos[0] == "curves")
        bien = graficos::curvas (archivo (argumentos[1]), error);
    else if (argumentos.size() == 2 && argumentos[0] == "spectrum")
        bien = graficos::espectro (archivo (argumentos[1]), error);
    else if (argumentos.size() == 3 && argumentos[0] == "costs")
        bien = graficos::costes (archivo (argumentos[1]), archivo (argumentos[2]), error);
    else
        error = uso;

    // Wrong usage and failed charts share this path: a message on stderr and exit code 1.
    if (! bien)
        std::cerr << "brasko-charts: " << error << "\n";

    return bien ? 0 : 1;
}
