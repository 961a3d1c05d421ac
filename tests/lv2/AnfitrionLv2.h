#pragma once

// A host of the LV2 interfaces alone (Debian's LV2 headers, no framework) for the built
// LV2 library, loaded by path as hosts load it: one process-wide URID map, option arrays,
// a state store, and an instance with its ports.

#include <lv2/atom/atom.h>
#include <lv2/atom/forge.h>
#include <lv2/atom/util.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/core/lv2.h>
#include <lv2/log/log.h>
#include <lv2/options/options.h>
#include <lv2/parameters/parameters.h>
#include <lv2/patch/patch.h>
#include <lv2/state/state.h>
#include <lv2/urid/urid.h>

#include <dlfcn.h>

#include <cstdarg>
#include <cstdio>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace anfitrion_lv2
{
    // As the bundle's dsp.ttl numbers the ports.
    enum Puerto : uint32_t
    {
        entradaIzquierda, entradaDerecha, salidaIzquierda, salidaDerecha,
        eventosEntrada, eventosSalida, latencia, ruedaLibre, activado
    };

    inline constexpr double frecuencia = 48000.0;
    inline constexpr uint32_t capacidadEventos = 16384;
    inline constexpr uint32_t tramoDelPlugin = 8192;
    inline const std::string uriPlugin = BRASKO_LV2_URI;

    // One URID map for the whole process, as a host has.
    class Mapa
    {
    public:
        LV2_URID operator() (const std::string& uri)
        {
            const auto it = std::find (uris.begin(), uris.end(), uri);
            if (it != uris.end())
                return (LV2_URID) (it - uris.begin()) + 1;

            uris.push_back (uri);
            return (LV2_URID) uris.size();
        }

        LV2_URID_Map funcion { this, [] (LV2_URID_Map_Handle h, const char* uri) { return (*static_cast<Mapa*> (h)) (uri); } };

    private:
        std::vector<std::string> uris;
    };

    inline Mapa& mapa()
    {
        static Mapa unico;
        return unico;
    }

    inline const LV2_Descriptor& descriptor()
    {
        // Never unloaded: the framework inside keeps threads of its own.
        static void* biblioteca = dlopen (BRASKO_LV2_BINARIO, RTLD_NOW | RTLD_LOCAL);
        static const LV2_Descriptor* unico = [&]() -> const LV2_Descriptor*
        {
            if (biblioteca == nullptr)
                return nullptr;

            const auto funcion = reinterpret_cast<LV2_Descriptor_Function> (dlsym (biblioteca, "lv2_descriptor"));
            return funcion != nullptr ? funcion (0) : nullptr;
        }();

        if (unico == nullptr)
            throw std::runtime_error (std::string ("cannot load the LV2 library: ") + BRASKO_LV2_BINARIO);

        return *unico;
    }

    // The host's log (log:log), for the whole process: every message the library writes,
    // in order.
    class Registro
    {
    public:
        std::vector<std::string> mensajes;

        LV2_Log_Log funcion { this, escribir, escribirLista };

    private:
        static int escribirLista (LV2_Log_Handle h, LV2_URID, const char* formato, va_list argumentos)
        {
            char texto[1024];
            const int n = std::vsnprintf (texto, sizeof texto, formato, argumentos);
            static_cast<Registro*> (h)->mensajes.emplace_back (texto);
            return n;
        }

        static int escribir (LV2_Log_Handle h, LV2_URID tipo, const char* formato, ...)
        {
            va_list argumentos;
            va_start (argumentos, formato);
            const int n = escribirLista (h, tipo, formato, argumentos);
            va_end (argumentos);
            return n;
        }
    };

    inline Registro& registro()
    {
        static Registro unico;
        return unico;
    }

    struct Opcion
    {
        std::string clave, tipo;
        std::vector<uint8_t> valor;
    };

    template <typename T>
    inline Opcion opcion (const char* clave, const char* tipo, T valor)
    {
        std::vector<uint8_t> bytes (sizeof valor);
        std::memcpy (bytes.data(), &valor, sizeof valor);
        return { clave, tipo, bytes };
    }

    inline Opcion maximoInt32 (int32_t n) { return opcion (LV2_BUF_SIZE__maxBlockLength, LV2_ATOM__Int, n); }
    inline Opcion maximoInt64 (int64_t n) { return opcion (LV2_BUF_SIZE__maxBlockLength, LV2_ATOM__Int, n); }
    inline Opcion maximoLong (int64_t n)  { return opcion (LV2_BUF_SIZE__maxBlockLength, LV2_ATOM__Long, n); }

    inline std::vector<Opcion> bienFormadas (int32_t maximo)
    {
        return { opcion (LV2_BUF_SIZE__minBlockLength, LV2_ATOM__Int, int32_t { 1 }),
                 maximoInt32 (maximo),
                 opcion (LV2_BUF_SIZE__sequenceSize, LV2_ATOM__Int, int32_t { capacidadEventos }),
                 opcion (LV2_PARAMETERS__sampleRate, LV2_ATOM__Float, (float) frecuencia) };
    }

    // What Audacity 3.2 passes: its block lengths are size_t, declared atom:Int.
    inline std::vector<Opcion> deAudacity()
    {
        return { opcion (LV2_BUF_SIZE__sequenceSize, LV2_ATOM__Int, int32_t { 8192 }),
                 opcion (LV2_BUF_SIZE__minBlockLength, LV2_ATOM__Int, uint64_t { 1 }),
                 opcion (LV2_BUF_SIZE__maxBlockLength, LV2_ATOM__Int, uint64_t { 1048576 }),
                 opcion (LV2_BUF_SIZE__nominalBlockLength, LV2_ATOM__Int, uint64_t { 1048576 }),
                 opcion (LV2_PARAMETERS__sampleRate, LV2_ATOM__Float, (float) frecuencia) };
    }

    // What a host keeps for a state save: the values by key.
    struct Almacen
    {
        struct Valor { uint32_t tipo; std::vector<uint8_t> bytes; };
        std::map<uint32_t, Valor> valores;

        static LV2_State_Status guardar (LV2_State_Handle h, uint32_t clave, const void* valor, size_t tamano,
                                         uint32_t tipo, uint32_t)
        {
            const auto* bytes = static_cast<const uint8_t*> (valor);
            static_cast<Almacen*> (h)->valores[clave] = { tipo, std::vector<uint8_t> (bytes, bytes + tamano) };
            return LV2_STATE_SUCCESS;
        }

        static const void* leer (LV2_State_Handle h, uint32_t clave, size_t* tamano, uint32_t* tipo, uint32_t* opciones)
        {
            auto& valores = static_cast<Almacen*> (h)->valores;
            const auto it = valores.find (clave);
            if (it == valores.end())
                return nullptr;

            *tamano = it->second.bytes.size();
            *tipo = it->second.tipo;
            *opciones = LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE;
            return it->second.bytes.data();
        }
    };

    // One instance with its ports, as a host keeps it.
    class Instancia
    {
    public:
        explicit Instancia (const std::vector<Opcion>& opciones, const std::vector<std::string>& sinFunciones = {},
                            double frecuenciaDeMuestreo = frecuencia)
        {
            for (const auto& o : opciones)
                listaOpciones.push_back ({ LV2_OPTIONS_INSTANCE, 0, mapa() (o.clave), (uint32_t) o.valor.size(),
                                           mapa() (o.tipo), o.valor.data() });
            listaOpciones.push_back ({ LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr });

            const LV2_Feature todas[] { { LV2_URID__map, &mapa().funcion },
                                        { LV2_OPTIONS__options, listaOpciones.data() },
                                        { LV2_BUF_SIZE__boundedBlockLength, nullptr },
                                        { LV2_LOG__log, &registro().funcion } };
            std::vector<const LV2_Feature*> funciones;
            for (const auto& f : todas)
                if (std::find (sinFunciones.begin(), sinFunciones.end(), f.URI) == sinFunciones.end())
                    funciones.push_back (&f);
            funciones.push_back (nullptr);

            handle = descriptor().instantiate (&descriptor(), frecuenciaDeMuestreo, BRASKO_LV2_RUTA, funciones.data());

            if (handle != nullptr)
            {
                lv2_atom_forge_init (&forja, &mapa().funcion);
                vaciarEntrada();
                for (auto [puerto, dato] : { std::pair (eventosEntrada, (void*) entrada.data()),
                                             std::pair (eventosSalida, (void*) salida.data()),
                                             std::pair (latencia, (void*) &latenciaLeida),
                                             std::pair (ruedaLibre, (void*) &ruedaLibreValor),
                                             std::pair (activado, (void*) &activadoValor) })
                    descriptor().connect_port (handle, puerto, dato);
                descriptor().activate (handle);
            }
        }

        ~Instancia()
        {
            if (handle != nullptr)
            {
                descriptor().deactivate (handle);
                descriptor().cleanup (handle);
            }
        }

        bool valida() const { return handle != nullptr; }

        // What a host does on a transport jump or before an export.
        void reactivar()
        {
            descriptor().deactivate (handle);
            descriptor().activate (handle);
        }
        LV2_Handle get() const { return handle; }

        // A patch:Set for the next run, at a frame of it (events in the order of their frames).
        void fijar (const std::string& id, float valor, int64_t frame = 0)
        {
            lv2_atom_forge_frame_time (&forja, frame);
            LV2_Atom_Forge_Frame objeto;
            lv2_atom_forge_object (&forja, &objeto, 0, mapa() (LV2_PATCH__Set));
            lv2_atom_forge_key (&forja, mapa() (LV2_PATCH__property));
            lv2_atom_forge_urid (&forja, mapa() (uriPlugin + ":" + id));
            lv2_atom_forge_key (&forja, mapa() (LV2_PATCH__value));
            lv2_atom_forge_float (&forja, valor);
            lv2_atom_forge_pop (&forja, &objeto);
        }

        // The same with a value atom of any type and any bytes, as a careless host might send.
        void fijarCrudo (const std::string& id, LV2_URID tipo, const std::vector<uint8_t>& valor, int64_t frame)
        {
            lv2_atom_forge_frame_time (&forja, frame);
            LV2_Atom_Forge_Frame objeto;
            lv2_atom_forge_object (&forja, &objeto, 0, mapa() (LV2_PATCH__Set));
            lv2_atom_forge_key (&forja, mapa() (LV2_PATCH__property));
            lv2_atom_forge_urid (&forja, mapa() (uriPlugin + ":" + id));
            lv2_atom_forge_key (&forja, mapa() (LV2_PATCH__value));
            lv2_atom_forge_atom (&forja, (uint32_t) valor.size(), tipo);
            lv2_atom_forge_write (&forja, valor.empty() ? (const void*) "" : valor.data(), (uint32_t) valor.size());
            lv2_atom_forge_pop (&forja, &objeto);
        }

        // The host's enabled and free-wheeling ports, read at the next run.
        void fijarActivado (bool si) { activadoValor = si ? 1.0f : 0.0f; }
        void fijarRuedaLibre (bool si) { ruedaLibreValor = si ? 1.0f : 0.0f; }

        // Runs n frames of both channels through the plug-in, in place.
        void correr (std::vector<float>& izquierda, std::vector<float>& derecha, uint32_t n)
        {
            std::vector<float> entradaIzq (izquierda.begin(), izquierda.begin() + n);
            std::vector<float> entradaDer (derecha.begin(), derecha.begin() + n);
            descriptor().connect_port (handle, entradaIzquierda, entradaIzq.data());
            descriptor().connect_port (handle, entradaDerecha, entradaDer.data());
            descriptor().connect_port (handle, salidaIzquierda, izquierda.data());
            descriptor().connect_port (handle, salidaDerecha, derecha.data());

            auto* secuenciaSalida = reinterpret_cast<LV2_Atom_Sequence*> (salida.data());
            secuenciaSalida->atom.type = mapa() (LV2_ATOM__Chunk);
            secuenciaSalida->atom.size = capacidadSalida;

            descriptor().run (handle, n);
            vaciarEntrada();
        }

        // The parameter values the plug-in sent out in the last run (patch:Set), by
        // parameter URI, and whether every event lay inside the run.
        std::map<std::string, float> parametrosEnviados (uint32_t n, bool& dentroDelBloque) const
        {
            std::map<std::string, float> enviados;
            dentroDelBloque = true;
            const auto* secuencia = reinterpret_cast<const LV2_Atom_Sequence*> (salida.data());

            if (secuencia->atom.type != mapa() (LV2_ATOM__Sequence))
                return enviados;

            LV2_ATOM_SEQUENCE_FOREACH (secuencia, evento)
            {
                dentroDelBloque = dentroDelBloque && evento->time.frames >= 0 && evento->time.frames < (int64_t) n;
                const auto* objeto = reinterpret_cast<const LV2_Atom_Object*> (&evento->body);

                if (evento->body.type != mapa() (LV2_ATOM__Object) || objeto->body.otype != mapa() (LV2_PATCH__Set))
                    continue;

                const LV2_Atom* propiedad = nullptr;
                const LV2_Atom* valor = nullptr;
                lv2_atom_object_get (objeto, mapa() (LV2_PATCH__property), &propiedad, mapa() (LV2_PATCH__value), &valor, 0);

                if (propiedad != nullptr && valor != nullptr && valor->type == mapa() (LV2_ATOM__Float))
                    enviados[nombreDe (((const LV2_Atom_URID*) propiedad)->body)] = ((const LV2_Atom_Float*) valor)->body;
            }

            return enviados;
        }

        float latenciaLeida = -1.0f;

        // Room the host gives the output sequence's body in each run.
        uint32_t capacidadSalida = capacidadEventos - sizeof (LV2_Atom);

    private:
        static std::string nombreDe (LV2_URID urid)
        {
            for (const auto* id : { "drive", "caracter", "mezcla", "salida", "compensar", "techo" })
                if (mapa() (uriPlugin + ":" + id) == urid)
                    return id;

            return "?";
        }

        void vaciarEntrada()
        {
            lv2_atom_forge_set_buffer (&forja, reinterpret_cast<uint8_t*> (entrada.data()), capacidadEventos);
            lv2_atom_forge_sequence_head (&forja, &secuenciaEntrada, 0);
        }

        std::vector<LV2_Options_Option> listaOpciones;
        LV2_Handle handle = nullptr;
        std::vector<uint64_t> entrada = std::vector<uint64_t> (capacidadEventos / 8);
        std::vector<uint64_t> salida = std::vector<uint64_t> (capacidadEventos / 8);
        LV2_Atom_Forge forja {};
        LV2_Atom_Forge_Frame secuenciaEntrada {};
        float ruedaLibreValor = 0.0f, activadoValor = 1.0f;
    };

    inline std::vector<float> seno (uint32_t n, double hz, float amplitud)
    {
        std::vector<float> s (n);
        for (uint32_t i = 0; i < n; ++i)
            s[i] = amplitud * (float) std::sin (2.0 * M_PI * hz * i / frecuencia);
        return s;
    }

    // A run's length for a fuzz target: mostly short, now and then longer than the
    // library's own slice, so its slicing is reached without every input paying for it.
    template <typename Entrada>
    inline uint32_t largoDeCorrida (Entrada& entrada, uint32_t minimo)
    {
        const bool largo = entrada.template ConsumeIntegralInRange<int> (0, 15) == 0;
        return entrada.template ConsumeIntegralInRange<uint32_t> (minimo, largo ? tramoDelPlugin + 600 : 512);
    }

    inline bool todoFinito (const std::vector<float>& s)
    {
        return std::all_of (s.begin(), s.end(), [] (float x) { return std::isfinite (x); });
    }

    inline float rms (const std::vector<float>& s)
    {
        double suma = 0.0;
        for (auto x : s)
            suma += (double) x * x;
        return (float) std::sqrt (suma / (double) std::max<size_t> (1, s.size()));
    }
}
