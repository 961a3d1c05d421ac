#pragma once

#include "editor/Zona.h"

class EstiloBrasko;

// The bottom line: the maker and its web address, in capitals.
class Pie : public Zona
{
public:
    explicit Pie (const EstiloBrasko&);

private:
    void pintar (juce::Graphics&) override;

    const EstiloBrasko& estilo;
};
