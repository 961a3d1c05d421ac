// Writes the parameter contract (ContratoParametros.h) as a table the shell checks read:
// one line per parameter, "id|name|minimum|maximum|default|LV2 unit|CLAP ID", numbers
// written the shortest way ("0", "30", "-24").
#include "ContratoParametros.h"

#include <charconv>
#include <fstream>
#include <iostream>
#include <string>

namespace
{
    std::string texto (float valor)
    {
        char numero[32];
        const auto [fin, error] = std::to_chars (numero, numero + sizeof numero, valor);
        return error == std::errc() ? std::string (numero, fin) : std::string ("?");
    }
}

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: contrato_tabla OUT.txt\n";
        return 2;
    }

    std::ofstream salida (argv[1]);

    for (const auto& p : contrato::parametros)
        salida << p.id << '|' << p.nombre << '|' << texto (p.minimo) << '|' << texto (p.maximo) << '|'
               << texto (p.porDefecto) << '|' << p.unidadLv2 << '|' << p.idClap << '\n';

    return salida.good() ? 0 : 1;
}
