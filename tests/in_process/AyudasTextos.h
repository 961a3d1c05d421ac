#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <set>
#include <utility>

// The word check of the app's texts: the texts a user reads in a tree of components, and
// the English words among them, by Debian's English and Spanish word lists (wamerican,
// wspanish). A word of the English list is English unless the Spanish list has it too,
// or it is one of the few words both languages write alike, each named below; the
// Spanish list has a few rare words that are common English, and those count as English.
// Paths (the user's folders) are the user's own and are not read.
namespace pruebas_textos
{
    // Written alike in both languages: names, units, and Spanish words and month
    // abbreviations that happen to be English words too.
    const char* const compartidas[] { "alsa", "jack", "hz", "ms", "kb", "mb", "gb", "byte", "bytes", "cd", "dvd",
                                      "audio", "control", "hay", "feb", "may", "jun", "jul", "ago", "sept",
                                      "oct", "nov" };

    // English words of the framework's texts that the Spanish list carries as rare words.
    const char* const inglesas[] { "cancel", "files", "home", "to", "yes" };

    inline bool enTabla (const char* const* desde, const char* const* hasta, const juce::String& palabra)
    {
        return std::any_of (desde, hasta, [&palabra] (const char* p) { return palabra == p; });
    }

    inline std::set<juce::String> leerLista (const char* ruta)
    {
        juce::StringArray lineas;
        juce::File (ruta).readLines (lineas);
        std::set<juce::String> palabras;
        for (const auto& l : lineas)
            if (l.trim().isNotEmpty())
                palabras.insert (l.trim().toLowerCase());
        return palabras;
    }

    class Vocabulario
    {
    public:
        bool cargado() const { return ingles.size() > 10000 && espanol.size() > 10000; }

        bool esInglesa (const juce::String& palabra) const
        {
            const auto p = palabra.toLowerCase();

            if (enTabla (std::begin (compartidas), std::end (compartidas), p) || ! en (ingles, p))
                return false;

            return ! en (espanol, p) || enTabla (std::begin (inglesas), std::end (inglesas), p);
        }

    private:
        // The word, or its plural's singular ("canales", "muestras", "samples").
        static bool en (const std::set<juce::String>& lista, const juce::String& p)
        {
            return lista.count (p) > 0
                || (p.endsWith ("s") && lista.count (p.dropLastCharacters (1)) > 0)
                || (p.endsWith ("es") && lista.count (p.dropLastCharacters (2)) > 0);
        }

        std::set<juce::String> ingles = leerLista (BRASKO_DICCIONARIO_EN);
        std::set<juce::String> espanol = leerLista (BRASKO_DICCIONARIO_ES);
    };

    inline const Vocabulario& vocabulario()
    {
        static const Vocabulario v;
        return v;
    }

    inline bool esLetra (juce::juce_wchar c)
    {
        return c < 128 ? juce::CharacterFunctions::isLetter (c) : (c >= 0xc0 && c < 0x250 && c != 0xd7 && c != 0xf7);
    }

    inline juce::StringArray palabrasDe (const juce::String& texto)
    {
        juce::StringArray palabras;
        juce::String actual;

        for (auto c : texto + " ")
        {
            if (esLetra (c))
                actual += juce::String::charToString (c);
            else if (actual.isNotEmpty())
                palabras.add (std::exchange (actual, {}));
        }

        return palabras;
    }

    // Each text's English words, as "word (in: text)".
    inline juce::StringArray noEspanolas (const juce::StringArray& textos)
    {
        juce::StringArray malas;
        for (const auto& t : textos)
            for (const auto& p : palabrasDe (t))
                if (vocabulario().esInglesa (p))
                    malas.addIfNotAlreadyThere (p + " (in: \"" + t + "\")");
        return malas;
    }

    inline void anadir (juce::StringArray& textos, const juce::String& t)
    {
        if (t.trim().isNotEmpty() && ! juce::File::isAbsolutePath (t.trim())) textos.add (t);
    }

    inline void textosDeComponente (juce::Component& c, juce::StringArray& textos)
    {
        if (auto* e = dynamic_cast<juce::Label*> (&c))           anadir (textos, e->getText());
        if (auto* b = dynamic_cast<juce::Button*> (&c))          anadir (textos, b->getButtonText());
        if (auto* t = dynamic_cast<juce::TextEditor*> (&c))      anadir (textos, t->getText());
        if (auto* v = dynamic_cast<juce::ResizableWindow*> (&c)) anadir (textos, v->getName());
        if (auto* a = dynamic_cast<juce::TooltipClient*> (&c))   anadir (textos, a->getTooltip());

        if (auto* l = dynamic_cast<juce::ComboBox*> (&c))
        {
            anadir (textos, l->getText());
            anadir (textos, l->getTextWhenNothingSelected());
            anadir (textos, l->getTextWhenNoChoicesAvailable());
            for (int i = 0; i < l->getNumItems(); ++i)
                anadir (textos, l->getItemText (i));
        }
    }

    // Every text a user can read in the visible part of the tree under raiz.
    inline juce::StringArray textosVisibles (juce::Component& raiz)
    {
        juce::StringArray textos;
        textosDeComponente (raiz, textos);
        for (auto* hijo : raiz.getChildren())
            if (hijo->isVisible())
                textos.addArray (textosVisibles (*hijo));
        return textos;
    }

    // The visible labels whose text does not fit (the framework then draws "arc...").
    inline juce::StringArray cortadas (juce::Component& raiz)
    {
        juce::StringArray malas;
        for (auto* hijo : raiz.getChildren())
        {
            auto* e = dynamic_cast<juce::Label*> (hijo);
            if (e != nullptr && e->isVisible() && e->getFont().getStringWidthFloat (e->getText())
                                                      > (float) e->getBorderSize().subtractedFrom (e->getLocalBounds()).getWidth())
                malas.add (e->getText());
            if (hijo->isVisible())
                malas.addArray (cortadas (*hijo));
        }
        return malas;
    }
}
