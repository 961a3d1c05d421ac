// The presets as each format's hosts find them, written by the build from the preset
// table (plugin/Preajustes.h):
//   OUT/vst3/<name>.vstpreset               VST3 preset files (the component's state)
//   OUT/lv2/<product> presets.lv2/          an LV2 preset bundle (manifest and one file each)
//   OUT/nombres.txt                          the names, one a line, for the checks
// Each carries the state the processor itself writes for those six values (the tests hold
// the bytes against the processor's own). Needs no framework, so the cross build can run
// it on the build machine.
#include "plugin/EstadoPreajuste.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace
{
    struct Destino
    {
        fs::path carpeta;
        std::string uriPlugin, claseVst3, producto;
    };

    bool escribir (const fs::path& ruta, const std::string& contenido)
    {
        std::ofstream salida (ruta, std::ios::binary);
        salida.write (contenido.data(), (std::streamsize) contenido.size());
        salida.close();

        if (! salida)
            std::fprintf (stderr, "brasko_presets: cannot write %s\n", ruta.string().c_str());

        return (bool) salida;
    }

    // Turtle's string literal: the names carry no quote or backslash, but a table edit might.
    std::string literal (const std::string& texto)
    {
        std::string resultado = "\"";

        for (char c : texto)
        {
            if (c == '"' || c == '\\')
                resultado += '\\';
            resultado += c;
        }

        return resultado + "\"";
    }

    std::string uriPreajuste (const Destino& d, const Preajuste& p)
    {
        return "<" + d.uriPlugin + "/presets/" + p.archivo + ">";
    }

    const char* prefijos =
        "@prefix lv2:   <http://lv2plug.in/ns/lv2core#> .\n"
        "@prefix pset:  <http://lv2plug.in/ns/ext/presets#> .\n"
        "@prefix rdfs:  <http://www.w3.org/2000/01/rdf-schema#> .\n"
        "@prefix state: <http://lv2plug.in/ns/ext/state#> .\n\n";

    bool escribirLv2 (const Destino& d)
    {
        const auto bundle = d.carpeta / "lv2" / fs::u8path (d.producto + " presets.lv2");
        fs::create_directories (bundle);
        std::string manifiesto = prefijos;

        for (const auto& p : tablaPreajustes)
        {
            const auto archivo = std::string (p.archivo) + ".ttl";
            manifiesto += uriPreajuste (d, p) + "\n\ta pset:Preset ;\n\tlv2:appliesTo <" + d.uriPlugin
                        + "> ;\n\trdfs:seeAlso <" + archivo + "> .\n\n";

            const auto estado = estadoPreajuste::base64DelMarco (estadoPreajuste::bloque (p));
            const auto cuerpo = std::string (prefijos) + uriPreajuste (d, p) + "\n\ta pset:Preset ;\n\tlv2:appliesTo <"
                              + d.uriPlugin + "> ;\n\trdfs:label " + literal (p.nombre) + " ;\n\tstate:state [\n\t\t<"
                              + d.uriPlugin + ":StateString> " + literal (estado) + "\n\t] .\n";

            if (! escribir (bundle / fs::u8path (archivo), cuerpo))
                return false;
        }

        return escribir (bundle / "manifest.ttl", manifiesto);
    }

    bool escribirVst3 (const Destino& d)
    {
        const auto carpeta = d.carpeta / "vst3";
        fs::create_directories (carpeta);

        for (const auto& p : tablaPreajustes)
            if (! escribir (carpeta / fs::u8path (std::string (p.nombre) + ".vstpreset"),
                            estadoPreajuste::archivoVst3 (d.claseVst3, estadoPreajuste::bloque (p))))
                return false;

        return true;
    }
}

int main (int argc, char** argv)
{
    if (argc != 5)
    {
        std::fprintf (stderr, "usage: brasko_presets OUT-DIR LV2-URI VST3-CLASS-ID PRODUCT\n");
        return 2;
    }

    const Destino destino { fs::u8path (argv[1]), argv[2], argv[3], argv[4] };

    if (destino.claseVst3.size() != 32)
    {
        std::fprintf (stderr, "brasko_presets: the VST3 class ID must be 32 hexadecimal digits\n");
        return 2;
    }

    // The names, one a line, for the checks that ask hosts what they list.
    std::string nombres;
    for (const auto& p : tablaPreajustes)
        nombres += std::string (p.nombre) + "\n";

    return escribirVst3 (destino) && escribirLv2 (destino) && escribir (destino.carpeta / "nombres.txt", nombres) ? 0 : 1;
}
