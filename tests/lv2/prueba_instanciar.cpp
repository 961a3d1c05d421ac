// The built LV2 library loaded as a host loads it (dlopen) and driven through its own
// descriptor with the option arrays real hosts pass: a well-formed one, Audacity's
// (block lengths as 8-byte atom:Int, a maximum of 1048576) and broken ones. No framework
// here, only Debian's LV2 headers: the plug-in as a host written in C sees it.
#include <gtest/gtest.h>

#include <lv2/atom/atom.h>
#include <lv2/atom/forge.h>
#include <lv2/atom/util.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/core/lv2.h>
#include <lv2/options/options.h>
#include <lv2/parameters/parameters.h>
#include <lv2/patch/patch.h>
#include <lv2/state/state.h>
#include <lv2/urid/urid.h>

#include <dlfcn.h>
#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iostream>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
    // As the bundle's dsp.ttl numbers the ports.
    enum Puerto : uint32_t
    {
        entradaIzquierda, entradaDerecha, salidaIzquierda, salidaDerecha,
        eventosEntrada, eventosSalida, latencia, ruedaLibre, activado
    };

    constexpr double frecuencia = 48000.0;
    constexpr uint32_t capacidadEventos = 16384;
    constexpr uint32_t tramoDelPlugin = 8192;
    const std::string uriPlugin = BRASKO_LV2_URI;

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

    Mapa& mapa()
    {
        static Mapa unico;
        return unico;
    }

    const LV2_Descriptor& descriptor()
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

    struct Opcion
    {
        std::string clave, tipo;
        std::vector<uint8_t> valor;
    };

    template <typename T>
    Opcion opcion (const char* clave, const char* tipo, T valor)
    {
        std::vector<uint8_t> bytes (sizeof valor);
        std::memcpy (bytes.data(), &valor, sizeof valor);
        return { clave, tipo, bytes };
    }

    Opcion maximoInt32 (int32_t n) { return opcion (LV2_BUF_SIZE__maxBlockLength, LV2_ATOM__Int, n); }
    Opcion maximoInt64 (int64_t n) { return opcion (LV2_BUF_SIZE__maxBlockLength, LV2_ATOM__Int, n); }
    Opcion maximoLong (int64_t n)  { return opcion (LV2_BUF_SIZE__maxBlockLength, LV2_ATOM__Long, n); }

    std::vector<Opcion> bienFormadas (int32_t maximo)
    {
        return { opcion (LV2_BUF_SIZE__minBlockLength, LV2_ATOM__Int, int32_t { 1 }),
                 maximoInt32 (maximo),
                 opcion (LV2_BUF_SIZE__sequenceSize, LV2_ATOM__Int, int32_t { capacidadEventos }),
                 opcion (LV2_PARAMETERS__sampleRate, LV2_ATOM__Float, (float) frecuencia) };
    }

    // What Audacity 3.2 passes: its block lengths are size_t, declared atom:Int.
    std::vector<Opcion> deAudacity()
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
        explicit Instancia (const std::vector<Opcion>& opciones, const std::vector<std::string>& sinFunciones = {})
        {
            for (const auto& o : opciones)
                listaOpciones.push_back ({ LV2_OPTIONS_INSTANCE, 0, mapa() (o.clave), (uint32_t) o.valor.size(),
                                           mapa() (o.tipo), o.valor.data() });
            listaOpciones.push_back ({ LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr });

            const LV2_Feature todas[] { { LV2_URID__map, &mapa().funcion },
                                        { LV2_OPTIONS__options, listaOpciones.data() },
                                        { LV2_BUF_SIZE__boundedBlockLength, nullptr } };
            std::vector<const LV2_Feature*> funciones;
            for (const auto& f : todas)
                if (std::find (sinFunciones.begin(), sinFunciones.end(), f.URI) == sinFunciones.end())
                    funciones.push_back (&f);
            funciones.push_back (nullptr);

            handle = descriptor().instantiate (&descriptor(), frecuencia, BRASKO_LV2_RUTA, funciones.data());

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

    std::vector<float> seno (uint32_t n, double hz, float amplitud)
    {
        std::vector<float> s (n);
        for (uint32_t i = 0; i < n; ++i)
            s[i] = amplitud * (float) std::sin (2.0 * M_PI * hz * i / frecuencia);
        return s;
    }

    bool todoFinito (const std::vector<float>& s)
    {
        return std::all_of (s.begin(), s.end(), [] (float x) { return std::isfinite (x); });
    }

    float rms (const std::vector<float>& s)
    {
        double suma = 0.0;
        for (auto x : s)
            suma += (double) x * x;
        return (float) std::sqrt (suma / (double) std::max<size_t> (1, s.size()));
    }

    struct Caso
    {
        const char* nombre;
        std::vector<Opcion> opciones;
        bool seInstancia;
        std::vector<std::string> sinFunciones {};
    };

    const std::vector<Caso>& casos()
    {
        static const std::vector<Caso> lista {
            { "BienFormadas",            bienFormadas (4096),                         true },
            { "Audacity",                deAudacity(),                                true },
            { "LongDe8Bytes",            { maximoLong (2048) },                       true },
            { "IntDe8BytesPequeno",      { maximoInt64 (256) },                       true },
            { "IntDe8BytesEnorme",       { maximoInt64 (int64_t { 1 } << 40) },       true },
            { "IntMaximoDe4Bytes",       { maximoInt32 (std::numeric_limits<int32_t>::max()) }, true },
            { "SinLongitudDeBloque",     { bienFormadas (4096)[0], bienFormadas (4096)[2] }, false },
            { "Cero",                    { maximoInt32 (0) },                         false },
            { "CeroDe8Bytes",            { maximoInt64 (0) },                         false },
            { "Negativo",                { maximoInt32 (-1) },                        false },
            { "NegativoLong",            { maximoLong (-4096) },                      false },
            { "NegativoEnorme",          { maximoInt64 (std::numeric_limits<int64_t>::min()) }, false },
            { "TipoFloat",               { opcion (LV2_BUF_SIZE__maxBlockLength, LV2_ATOM__Float, 4096.0f) }, false },
            { "TipoString",              { { LV2_BUF_SIZE__maxBlockLength, LV2_ATOM__String, { '4', '0', '9', '6', 0 } } }, false },
            { "TamanoDe2Bytes",          { opcion (LV2_BUF_SIZE__maxBlockLength, LV2_ATOM__Int, int16_t { 4096 }) }, false },
            { "SinOpciones",             bienFormadas (4096), false, { LV2_OPTIONS__options } },
            { "SinMapaDeUrid",           bienFormadas (4096), false, { LV2_URID__map } },
            { "SinBloqueAcotado",        bienFormadas (4096), false, { LV2_BUF_SIZE__boundedBlockLength } },
        };
        return lista;
    }

    void PrintTo (const Caso& caso, std::ostream* salida) { *salida << caso.nombre; }

    class Opciones : public ::testing::TestWithParam<Caso> {};
}

// Well-formed options and Audacity's instantiate and run audio, short blocks and one far
// longer than any prepared size; broken ones are refused with NULL, and nothing crashes.
TEST_P (Opciones, SeInstanciaYSuenaORechazaSinFallar)
{
    const auto& caso = GetParam();
    Instancia instancia (caso.opciones, caso.sinFunciones);
    ASSERT_EQ (instancia.valida(), caso.seInstancia)
        << (caso.seInstancia ? "refused options a host may pass" : "accepted broken options");

    if (! caso.seInstancia)
        return;

    for (uint32_t n : { 1u, 256u, 3 * tramoDelPlugin + 1000 })
    {
        SCOPED_TRACE ("block of " + std::to_string (n));
        auto izquierda = seno (n, 110.0, 0.5f), derecha = seno (n, 55.0, 0.5f);
        instancia.correr (izquierda, derecha, n);

        EXPECT_TRUE (todoFinito (izquierda) && todoFinito (derecha));
        EXPECT_EQ (instancia.latenciaLeida, 61.0f);

        if (n > 1000)
        {
            EXPECT_GT (rms (izquierda), 0.05f);
            EXPECT_GT (rms (derecha), 0.05f);
        }
    }
}

INSTANTIATE_TEST_SUITE_P (Lv2, Opciones, ::testing::ValuesIn (casos()),
                          [] (const auto& info) { return std::string (info.param.nombre); });

// Audacity's huge maximum: one long block gives exactly what a host sending the same
// audio in blocks of the plug-in's own slice length gets, parameter change included.
TEST (Lv2Tramos, UnBloqueLargoSuenaComoEnBloquesCortos)
{
    const uint32_t n = 3 * tramoDelPlugin + 1000;
    Instancia largo (deAudacity());
    Instancia corto (bienFormadas ((int32_t) tramoDelPlugin));
    ASSERT_TRUE (largo.valida() && corto.valida());

    auto izquierdaLarga = seno (n, 80.0, 0.7f), derechaLarga = seno (n, 120.0, 0.4f);
    auto izquierdaCorta = izquierdaLarga, derechaCorta = derechaLarga;

    largo.fijar ("drive", 24.0f);
    largo.correr (izquierdaLarga, derechaLarga, n);

    corto.fijar ("drive", 24.0f);
    for (uint32_t inicio = 0; inicio < n; inicio += tramoDelPlugin)
    {
        const auto m = std::min (tramoDelPlugin, n - inicio);
        std::vector<float> izq (izquierdaCorta.begin() + inicio, izquierdaCorta.begin() + inicio + m);
        std::vector<float> der (derechaCorta.begin() + inicio, derechaCorta.begin() + inicio + m);
        corto.correr (izq, der, m);
        std::copy (izq.begin(), izq.end(), izquierdaCorta.begin() + inicio);
        std::copy (der.begin(), der.end(), derechaCorta.begin() + inicio);
    }

    EXPECT_EQ (izquierdaLarga, izquierdaCorta);
    EXPECT_EQ (derechaLarga, derechaCorta);
    EXPECT_GT (rms (izquierdaLarga), 0.1f);
}

// Each parameter event applies at its own frame: one long block with events at frames 0,
// 9000 and 17000 sounds exactly as the same audio in three blocks split there, each event
// at its block's start (compensation off: it measures per block).
TEST (Lv2Tramos, CadaEventoSeAplicaEnSuFrame)
{
    const uint32_t n = 20000;
    const uint32_t cortes[] { 0, 9000, 17000, n };
    const std::pair<const char*, float> cambios[] { { "drive", 24.0f }, { "caracter", 90.0f }, { "salida", -6.0f } };

    Instancia largo (deAudacity()), partido (deAudacity());
    ASSERT_TRUE (largo.valida() && partido.valida());
    auto izquierdaLarga = seno (n, 60.0, 0.7f), derechaLarga = seno (n, 95.0, 0.5f);
    auto izquierdaPartida = izquierdaLarga, derechaPartida = derechaLarga;

    largo.fijar ("compensar", 0.0f);
    for (size_t k = 0; k < std::size (cambios); ++k)
        largo.fijar (cambios[k].first, cambios[k].second, cortes[k]);
    largo.correr (izquierdaLarga, derechaLarga, n);

    partido.fijar ("compensar", 0.0f);
    for (size_t k = 0; k < std::size (cambios); ++k)
    {
        const auto inicio = cortes[k], m = cortes[k + 1] - cortes[k];
        std::vector<float> izq (izquierdaPartida.begin() + inicio, izquierdaPartida.begin() + inicio + m);
        std::vector<float> der (derechaPartida.begin() + inicio, derechaPartida.begin() + inicio + m);
        partido.fijar (cambios[k].first, cambios[k].second);
        partido.correr (izq, der, m);
        std::copy (izq.begin(), izq.end(), izquierdaPartida.begin() + inicio);
        std::copy (der.begin(), der.end(), derechaPartida.begin() + inicio);
    }

    EXPECT_EQ (izquierdaLarga, izquierdaPartida);
    EXPECT_EQ (derechaLarga, derechaPartida);
    EXPECT_GT (rms (izquierdaLarga), 0.05f);
}

// Values for the host that do not fit its output buffer in one run are sent in the next
// runs, none lost.
TEST (Lv2Tramos, NingunEventoDeSalidaSePierde)
{
    Almacen almacen;
    {
        Instancia origen (bienFormadas (512));
        ASSERT_TRUE (origen.valida());
        const std::pair<const char*, float> valores[] { { "drive", 24.0f }, { "caracter", 80.0f }, { "mezcla", 40.0f },
                                                        { "salida", -3.0f }, { "compensar", 0.0f }, { "techo", 0.0f } };
        for (const auto& [id, valor] : valores)
            origen.fijar (id, valor);
        auto izq = seno (512, 100.0, 0.5f), der = izq;
        origen.correr (izq, der, 512);

        const auto* estado = static_cast<const LV2_State_Interface*> (descriptor().extension_data (LV2_STATE__interface));
        ASSERT_EQ (estado->save (origen.get(), Almacen::guardar, &almacen, LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE, nullptr),
                   LV2_STATE_SUCCESS);
    }

    Instancia destino (bienFormadas (512));
    ASSERT_TRUE (destino.valida());
    const auto* estado = static_cast<const LV2_State_Interface*> (descriptor().extension_data (LV2_STATE__interface));
    ASSERT_EQ (estado->restore (destino.get(), Almacen::leer, &almacen, 0, nullptr), LV2_STATE_SUCCESS);

    // Room for the sequence's header and about two patch:Set events per run.
    destino.capacidadSalida = (uint32_t) sizeof (LV2_Atom_Sequence_Body) + 2 * 72;
    std::map<std::string, float> recibidos;
    int corridas = 0;

    for (; corridas < 10 && recibidos.size() < 6; ++corridas)
    {
        auto izq = seno (256, 100.0, 0.5f), der = izq;
        destino.correr (izq, der, 256);
        bool dentro = false;
        for (const auto& [id, valor] : destino.parametrosEnviados (256, dentro))
            recibidos[id] = valor;
    }

    EXPECT_EQ (recibidos.size(), 6u) << "values were lost";
    EXPECT_GT (corridas, 1) << "the small buffer took them all at once: the check proves nothing";
    EXPECT_FLOAT_EQ (recibidos["drive"], 24.0f);
    EXPECT_FLOAT_EQ (recibidos["salida"], -3.0f);
    EXPECT_FLOAT_EQ (recibidos["techo"], 0.0f);
}

// The state interface takes the host's instance handle, and a long block's output events
// (the parameter values a restored state sends back) reach the host's sequence.
TEST (Lv2Tramos, ElEstadoYLosEventosDeSalidaLlegan)
{
    Almacen almacen;
    {
        Instancia origen (bienFormadas (512));
        ASSERT_TRUE (origen.valida());
        origen.fijar ("drive", 24.0f);
        origen.fijar ("caracter", 80.0f);
        auto izq = seno (512, 100.0, 0.5f), der = izq;
        origen.correr (izq, der, 512);

        const auto* estado = static_cast<const LV2_State_Interface*> (descriptor().extension_data (LV2_STATE__interface));
        ASSERT_NE (estado, nullptr);
        ASSERT_EQ (estado->save (origen.get(), Almacen::guardar, &almacen, LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE, nullptr),
                   LV2_STATE_SUCCESS);
        ASSERT_FALSE (almacen.valores.empty());
    }

    Instancia destino (deAudacity());
    ASSERT_TRUE (destino.valida());
    const auto* estado = static_cast<const LV2_State_Interface*> (descriptor().extension_data (LV2_STATE__interface));
    ASSERT_EQ (estado->restore (destino.get(), Almacen::leer, &almacen, 0, nullptr), LV2_STATE_SUCCESS);

    const uint32_t n = 2 * tramoDelPlugin + 100;
    auto izq = seno (n, 100.0, 0.5f), der = izq;
    destino.correr (izq, der, n);

    bool dentro = false;
    const auto enviados = destino.parametrosEnviados (n, dentro);
    ASSERT_EQ (enviados.count ("drive"), 1u) << "the restored drive was not sent back to the host";
    ASSERT_EQ (enviados.count ("caracter"), 1u);
    EXPECT_FLOAT_EQ (enviados.at ("drive"), 24.0f);
    EXPECT_FLOAT_EQ (enviados.at ("caracter"), 80.0f);
    EXPECT_TRUE (dentro) << "an output event lies outside the block";
}

namespace
{
    // Heap in use by the process, small blocks and large mapped ones alike.
    size_t memoriaEnUso()
    {
        const auto info = mallinfo2();
        return info.uordblks + info.hblkhd;
    }

    size_t memoriaDeUnaInstancia (const std::vector<Opcion>& opciones)
    {
        const auto antes = memoriaEnUso();
        Instancia instancia (opciones);
        EXPECT_TRUE (instancia.valida());
        const auto despues = memoriaEnUso();
        return despues > antes ? despues - antes : 0;
    }
}

// A host's maximum block length of a million samples or more costs no more memory than
// the plug-in's own slice length: the buffers never grow with it.
TEST (Lv2Tramos, LaMemoriaNoCreceConElMaximoDelAnfitrion)
{
    Instancia calentamiento (bienFormadas (512));  // the framework's one-time set-up
    ASSERT_TRUE (calentamiento.valida());

    const auto base = memoriaDeUnaInstancia (bienFormadas ((int32_t) tramoDelPlugin));

    if (base == 0)
        GTEST_SKIP() << "the C library's heap counters see nothing here (a sanitizer's allocator)";

    const auto audacity = memoriaDeUnaInstancia (deAudacity());
    const auto cuatroMillones = memoriaDeUnaInstancia ({ maximoLong (int64_t { 1 } << 22) });
    std::cout << "heap per instance: " << base << " bytes for a maximum of " << tramoDelPlugin << ", "
              << audacity << " for Audacity's 1048576, " << cuatroMillones << " for 4194304\n";

    // A buffer sized from Audacity's maximum alone is 8 MiB (two channels of a million
    // floats); the tolerance is far below that.
    constexpr size_t tolerancia = 512 * 1024;
    EXPECT_LT (audacity, base + tolerancia);
    EXPECT_LT (cuatroMillones, base + tolerancia);
}
