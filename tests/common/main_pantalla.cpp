// For the test programs that open windows (the real-time checks, the accessibility tree):
// without a display of the machine's own they get an X server of their own, started the
// project's one way (scripts/virtual-display.sh), which stays until this process has gone.
// A program with the framework linked (BRASKO_CON_MARCO) starts it once the display is there.
#include <gtest/gtest.h>

#ifdef BRASKO_CON_MARCO
 #include <juce_gui_basics/juce_gui_basics.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace
{
    bool arrancarPantalla()
    {
        const auto* pantalla = std::getenv ("DISPLAY");

        if (pantalla != nullptr && *pantalla != 0)
            return true;

        const auto orden = std::string ("bash \"") + BRASKO_PANTALLA_VIRTUAL + "\" --until-exit " + std::to_string (getpid());
        auto* salida = popen (orden.c_str(), "r");
        char linea[64] {};
        const bool leida = salida != nullptr && std::fgets (linea, sizeof linea, salida) != nullptr;
        const bool bien = salida != nullptr && pclose (salida) == 0 && leida && linea[0] == ':';

        if (bien)
            setenv ("DISPLAY", std::string (linea, std::string (linea).find_first_of ("\r\n")).c_str(), 1);

        return bien;
    }
}

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);

    if (! arrancarPantalla())
    {
        std::fprintf (stderr, "no DISPLAY and no X server of our own could be started\n");
        return 1;
    }

   #ifdef BRASKO_CON_MARCO
    // The framework connects to the display as it starts: only now that there is one. It
    // sets the display up as for the app itself (thread support, its X error handlers) when
    // there is an application to create, as there is in the app.
    juce::JUCEApplicationBase::createInstance = [] () -> juce::JUCEApplicationBase* { return nullptr; };
    juce::ScopedJuceInitialiser_GUI marco;
   #endif

    return RUN_ALL_TESTS();
}
