// The LV2 entry points hosts call, wrapped around the framework's LV2 client, whose own
// entry points are compiled under other names (CMakeLists.txt). The framework's client
// makes the processor, prepares it, saves and restores its state and opens its window;
// its run is not used: CorridaLv2 drives the processor itself, without allocating or
// locking on the audio thread. The framework's client takes the host's maximum block
// length only from a 4-byte atom:Int or an atom:Long, and sizes its buffers and the
// processor from it. Around it this file:
//  - reads the block length from an atom:Int or atom:Long of 4 or 8 bytes (Audacity
//    sends 8-byte atom:Int options), and refuses the instance cleanly when there is
//    none or it is not a positive integer;
//  - prepares for at most `muestrasPorTramo`, so a host's huge maximum (Audacity passes
//    1048576) costs no memory in proportion to it: the engine runs a longer block in
//    slices of its own;
//  - hands the framework no state string whose length field its reader would trust into
//    an impossible allocation;
//  - refuses a sample rate outside what the engine is built for (`frecuenciaMinima` to
//    `frecuenciaMaxima`; a NaN or an infinity among them), saying why through the host's
//    log when it offers one;
//  - resets the instance on an activate that follows a deactivate, as LV2 asks (hosts
//    deactivate and activate on transport jumps and before an export): the framework's
//    client does nothing there, and the engine would carry on from where it was.
// Built into the LV2 target only.
#include "formats/lv2/CorridaLv2.h"

#include <lv2/atom/atom.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/core/lv2.h>
#include <lv2/instance-access/instance-access.h>
#include <lv2/log/log.h>
#include <lv2/options/options.h>
#include <lv2/state/state.h>
#include <lv2/ui/ui.h>
#include <lv2/urid/urid.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

extern "C" const LV2_Descriptor* descriptorLv2DelMarco (uint32_t indice);
extern "C" const LV2UI_Descriptor* descriptorUiLv2DelMarco (uint32_t indice);

namespace
{
    // The most the processor is prepared for, whatever the host's maximum.
    constexpr uint32_t muestrasPorTramo = 8192;

    // The sample rates the engine is built for: its ramps, its DC blocker's corner and
    // the bound on its input are worked out for these.
    constexpr double frecuenciaMinima = 8000.0;
    constexpr double frecuenciaMaxima = 768000.0;

    // The framework's extension without an instance handle (its Turtle writer).
    constexpr const char* uriRecuerdoTurtle = "https://lv2-extensions.juce.com/turtle_recall";

    const LV2_Descriptor& marco()
    {
        static const LV2_Descriptor* const descriptor = descriptorLv2DelMarco (0);
        return *descriptor;
    }

    const LV2_Feature* buscarFuncion (const LV2_Feature* const* funciones, const char* uri)
    {
        for (auto* f = funciones; f != nullptr && *f != nullptr; ++f)
            if (std::strcmp ((*f)->URI, uri) == 0)
                return *f;

        return nullptr;
    }

    template <typename Tipo>
    const Tipo* buscarDatos (const LV2_Feature* const* funciones, const char* uri)
    {
        const auto* f = buscarFuncion (funciones, uri);
        return f != nullptr ? static_cast<const Tipo*> (f->data) : nullptr;
    }

    // An integer option as hosts send it: atom:Int or atom:Long, of 4 or 8 bytes.
    std::optional<int64_t> leerEntero (const LV2_Options_Option& opcion, LV2_URID tipoInt, LV2_URID tipoLong)
    {
        if ((opcion.type != tipoInt && opcion.type != tipoLong) || opcion.value == nullptr)
            return std::nullopt;

        if (opcion.size == sizeof (int32_t))
        {
            int32_t valor;
            std::memcpy (&valor, opcion.value, sizeof valor);
            return valor;
        }

        if (opcion.size == sizeof (int64_t))
        {
            int64_t valor;
            std::memcpy (&valor, opcion.value, sizeof valor);
            return valor;
        }

        return std::nullopt;
    }

    bool esFinDeOpciones (const LV2_Options_Option& opcion)
    {
        return opcion.key == 0 || opcion.value == nullptr;
    }

    // The host's maximum block length; 0 when it gives none, or not as an integer.
    int64_t leerMaximo (const LV2_URID_Map& mapa, const LV2_Options_Option* opciones)
    {
        const auto clave = mapa.map (mapa.handle, LV2_BUF_SIZE__maxBlockLength);
        const auto tipoInt = mapa.map (mapa.handle, LV2_ATOM__Int);
        const auto tipoLong = mapa.map (mapa.handle, LV2_ATOM__Long);

        for (auto* o = opciones; ! esFinDeOpciones (*o); ++o)
            if (o->key == clave)
                return leerEntero (*o, tipoInt, tipoLong).value_or (0);

        return 0;
    }

    // The host's options with the maximum block length as the framework reads it: a
    // 4-byte atom:Int, pointing at `maximo`.
    std::vector<LV2_Options_Option> opcionesParaElMarco (const LV2_URID_Map& mapa, const LV2_Options_Option* opciones,
                                                         const int32_t& maximo)
    {
        const auto clave = mapa.map (mapa.handle, LV2_BUF_SIZE__maxBlockLength);
        const auto tipoInt = mapa.map (mapa.handle, LV2_ATOM__Int);
        std::vector<LV2_Options_Option> propias;

        for (auto* o = opciones; ! esFinDeOpciones (*o); ++o)
            propias.push_back (o->key != clave ? *o
                                               : LV2_Options_Option { o->context, o->subject, o->key,
                                                                      sizeof maximo, tipoInt, &maximo });

        propias.push_back ({ LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr });
        return propias;
    }

    // Why an instance is refused, through the host's log if it offers one (with the URID
    // map its message types need).
    void avisarRechazo (const LV2_Feature* const* funciones, const char* motivo, double frecuencia)
    {
        const auto* registro = buscarDatos<LV2_Log_Log> (funciones, LV2_LOG__log);
        const auto* mapa = buscarDatos<LV2_URID_Map> (funciones, LV2_URID__map);

        if (registro != nullptr && registro->printf != nullptr && mapa != nullptr)
            registro->printf (registro->handle, mapa->map (mapa->handle, LV2_LOG__Error),
                              "%s: instance refused: %s (sample rate %g Hz; it runs at %g to %g Hz)\n",
                              JucePlugin_Name, motivo, frecuencia, frecuenciaMinima, frecuenciaMaxima);
    }

    // The framework's instance, for its state and its window, and our audio side.
    struct Instancia
    {
        ~Instancia()
        {
            corrida.reset();

            if (interna != nullptr)
                marco().cleanup (interna);
        }

        LV2_Handle interna = nullptr;
        Procesador* procesador = nullptr;
        std::unique_ptr<CorridaLv2> corrida;
        bool desactivada = false;

        // The keys and types the framework saves its state under, in the host's numbers.
        LV2_URID claveEstado = 0, clavePrograma = 0, tipoTexto = 0, tipoEntero = 0;
    };

    Instancia& instancia (LV2_Handle h) { return *static_cast<Instancia*> (h); }

    LV2_Handle instanciar (const LV2_Descriptor*, double frecuencia, const char* paquete,
                           const LV2_Feature* const* funciones)
    {
        const auto* mapa = buscarDatos<LV2_URID_Map> (funciones, LV2_URID__map);
        const auto* opciones = buscarDatos<LV2_Options_Option> (funciones, LV2_OPTIONS__options);

        if (! (frecuencia >= frecuenciaMinima && frecuencia <= frecuenciaMaxima))
        {
            avisarRechazo (funciones, "the sample rate is outside the range the plug-in runs at", frecuencia);
            return nullptr;
        }

        if (mapa == nullptr || opciones == nullptr || buscarFuncion (funciones, LV2_BUF_SIZE__boundedBlockLength) == nullptr)
        {
            avisarRechazo (funciones, "the host offers no URID map, options or bounded block length", frecuencia);
            return nullptr;
        }

        const auto maximoDelAnfitrion = leerMaximo (*mapa, opciones);

        if (maximoDelAnfitrion <= 0)
        {
            avisarRechazo (funciones, "the host gives no positive maximum block length", frecuencia);
            return nullptr;
        }

        const auto maximo = (int32_t) std::min<int64_t> (maximoDelAnfitrion, muestrasPorTramo);
        auto propias = opcionesParaElMarco (*mapa, opciones, maximo);
        const LV2_Feature funcionOpciones { LV2_OPTIONS__options, propias.data() };
        std::vector<const LV2_Feature*> propiasFunciones;

        for (auto* f = funciones; *f != nullptr; ++f)
            propiasFunciones.push_back (std::strcmp ((*f)->URI, LV2_OPTIONS__options) == 0 ? &funcionOpciones : *f);

        propiasFunciones.push_back (nullptr);

        auto nueva = std::make_unique<Instancia>();
        Procesador::tomarUltimoCreado();
        nueva->interna = marco().instantiate (&marco(), frecuencia, paquete, propiasFunciones.data());
        auto* procesador = Procesador::tomarUltimoCreado();

        if (nueva->interna == nullptr || procesador == nullptr)
            return nullptr;

        nueva->procesador = procesador;
        nueva->corrida = std::make_unique<CorridaLv2> (*procesador, *mapa);
        nueva->claveEstado = mapa->map (mapa->handle, JucePlugin_LV2URI ":StateString");
        nueva->clavePrograma = mapa->map (mapa->handle, JucePlugin_LV2URI ":Program");
        nueva->tipoTexto = mapa->map (mapa->handle, LV2_ATOM__String);
        nueva->tipoEntero = mapa->map (mapa->handle, LV2_ATOM__Int);
        return nueva.release();
    }

    // The first activate follows a fresh preparation; a later one starts the processor
    // again as new, with the parameters as they are.
    void activar (LV2_Handle h)
    {
        auto& yo = instancia (h);
        marco().activate (yo.interna);

        if (std::exchange (yo.desactivada, false))
            yo.procesador->volverAEmpezar();
    }

    const LV2_State_Interface* estadoDelMarco()
    {
        static const auto* estado = static_cast<const LV2_State_Interface*> (marco().extension_data (LV2_STATE__interface));
        return estado;
    }

    // The state string the framework writes: the block's length in decimal, a point, the
    // block in base-64 digits. Its reader trusts that length: a negative one asks for
    // nearly 2^64 bytes (the allocation fails and the process aborts), a huge one for as
    // much memory. A length larger than the digits after the point can carry is not ours.
    bool esTextoDeEstado (const char* texto, size_t tamano)
    {
        const auto* fin = std::find (texto, texto + tamano, '\0');
        const auto* punto = std::find (texto, fin, '.');

        if (punto == texto || punto == fin)
            return false;

        const auto cabe = (uint64_t) (fin - punto - 1) * 6 / 8;
        uint64_t longitud = 0;

        for (const auto* c = texto; c < punto; ++c)
        {
            if (*c < '0' || *c > '9')
                return false;

            longitud = 10 * longitud + (uint64_t) (*c - '0');

            if (longitud > cabe)
                return false;
        }

        return true;
    }

    // What the framework's restore reads: a program number if there is one, else the
    // state string. One that is not ours changes nothing, like any other foreign state.
    bool estadoAceptable (const Instancia& instancia, LV2_State_Retrieve_Function leer, LV2_State_Handle estado)
    {
        size_t tamano = 0;
        uint32_t tipo = 0, banderas = 0;

        if (leer (estado, instancia.clavePrograma, &tamano, &tipo, &banderas) != nullptr
            && tipo == instancia.tipoEntero && tamano == sizeof (int32_t))
            return true;

        const auto* texto = static_cast<const char*> (leer (estado, instancia.claveEstado, &tamano, &tipo, &banderas));
        return texto == nullptr || tipo != instancia.tipoTexto || esTextoDeEstado (texto, tamano);
    }

    const LV2_State_Interface estadoEnvuelto {
        // The host's values still on their way to the parameters are saved with them.
        [] (LV2_Handle h, LV2_State_Store_Function guardar, LV2_State_Handle estado, uint32_t opciones,
            const LV2_Feature* const* funciones)
        {
            instancia (h).corrida->sincronizar();
            return estadoDelMarco()->save (instancia (h).interna, guardar, estado, opciones, funciones);
        },
        // The tree learns of the host's values first, or it would take a restored value
        // equal to the one it last knew as no change, and leave the host's in place.
        [] (LV2_Handle h, LV2_State_Retrieve_Function leer, LV2_State_Handle estado, uint32_t opciones,
            const LV2_Feature* const* funciones)
        {
            instancia (h).corrida->sincronizar();

            if (! estadoAceptable (instancia (h), leer, estado))
                return LV2_STATE_SUCCESS;

            return estadoDelMarco()->restore (instancia (h).interna, leer, estado, opciones, funciones);
        }
    };

    // Only what the framework offers: the state interface, which takes our instance,
    // and its Turtle writer, which takes none.
    const void* datosDeExtension (const char* uri)
    {
        if (std::strcmp (uri, LV2_STATE__interface) == 0)
            return estadoDelMarco() != nullptr ? &estadoEnvuelto : nullptr;

        if (std::strcmp (uri, uriRecuerdoTurtle) == 0)
            return marco().extension_data (uri);

        return nullptr;
    }

    // The window reaches the plug-in through the host's instance-access feature, which
    // carries our instance: it gets the framework's instance instead.
    LV2UI_Handle instanciarVentana (const LV2UI_Descriptor* descriptor, const char* uriPlugin, const char* paquete,
                                    LV2UI_Write_Function escribir, LV2UI_Controller controlador,
                                    LV2UI_Widget* ventana, const LV2_Feature* const* funciones)
    {
        const auto* marcoVentana = descriptorUiLv2DelMarco (0);
        std::vector<LV2_Feature> copias;
        std::vector<const LV2_Feature*> propias;

        for (auto* f = funciones; f != nullptr && *f != nullptr; ++f)
            copias.push_back (**f);

        for (auto& f : copias)
        {
            if (std::strcmp (f.URI, LV2_INSTANCE_ACCESS_URI) == 0 && f.data != nullptr)
                f.data = instancia (f.data).interna;

            propias.push_back (&f);
        }

        propias.push_back (nullptr);
        return marcoVentana->instantiate (descriptor, uriPlugin, paquete, escribir, controlador, ventana, propias.data());
    }
}

LV2_SYMBOL_EXPORT const LV2_Descriptor* lv2_descriptor (uint32_t indice)
{
    if (indice != 0)
        return nullptr;

    static const LV2_Descriptor descriptor {
        marco().URI,
        instanciar,
        [] (LV2_Handle h, uint32_t puerto, void* datos) { instancia (h).corrida->conectar (puerto, datos); },
        activar,
        [] (LV2_Handle h, uint32_t n) { instancia (h).corrida->correr (n); },
        [] (LV2_Handle h)
        {
            marco().deactivate (instancia (h).interna);
            instancia (h).desactivada = true;
        },
        [] (LV2_Handle h) { delete &instancia (h); },
        datosDeExtension
    };

    return &descriptor;
}

LV2_SYMBOL_EXPORT const LV2UI_Descriptor* lv2ui_descriptor (uint32_t indice)
{
    if (indice != 0)
        return nullptr;

    static const LV2UI_Descriptor descriptor = []
    {
        auto propio = *descriptorUiLv2DelMarco (0);
        propio.instantiate = instanciarVentana;
        return propio;
    }();

    return &descriptor;
}
