// The LV2 bundle's run as a real-time context: a host of our own on the LV2 interfaces alone
// loads the built library by path, opens its window, and runs it on an audio thread of its
// own in blocks of every size up to the prepared maximum and beyond it, growing and
// shrinking, with parameter events spread across each block (NaN included), the enabled
// and free-wheeling ports switched, and the state restored from the UI thread meanwhile.
#include "Automatizacion.h"
#include "TiempoReal.h"
#include "VentanaX11.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <lv2/atom/forge.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/core/lv2.h>
#include <lv2/instance-access/instance-access.h>
#include <lv2/options/options.h>
#include <lv2/patch/patch.h>
#include <lv2/state/state.h>
#include <lv2/ui/ui.h>
#include <lv2/urid/urid.h>

#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace
{
    constexpr double frecuencia = 48000.0;
    constexpr int32_t maximo = 512;
    constexpr uint32_t capacidadEventos = 8192;
    const std::string uriPlugin = BRASKO_LV2_URI;

    // The host's URID map: any thread but the audio one may map.
    class Mapa
    {
    public:
        LV2_URID operator() (const std::string& uri)
        {
            const std::lock_guard<std::mutex> cerrojo (mutex);
            const auto [it, nuevo] = urids.emplace (uri, (LV2_URID) urids.size() + 1);
            return it->second;
        }

        LV2_URID_Map funcion { this, [] (LV2_URID_Map_Handle h, const char* uri) { return (*static_cast<Mapa*> (h)) (uri); } };

    private:
        std::mutex mutex;
        std::map<std::string, LV2_URID> urids;
    };

    // Where the host keeps a saved state.
    struct Almacen
    {
        std::map<uint32_t, std::pair<uint32_t, std::vector<uint8_t>>> valores;

        static LV2_State_Status guardar (LV2_State_Handle h, uint32_t clave, const void* datos, size_t n, uint32_t tipo, uint32_t)
        {
            auto* bytes = static_cast<const uint8_t*> (datos);
            static_cast<Almacen*> (h)->valores[clave] = { tipo, std::vector<uint8_t> (bytes, bytes + n) };
            return LV2_STATE_SUCCESS;
        }

        static const void* leer (LV2_State_Handle h, uint32_t clave, size_t* n, uint32_t* tipo, uint32_t* opciones)
        {
            auto& valores = static_cast<Almacen*> (h)->valores;
            const auto it = valores.find (clave);
            if (it == valores.end())
                return nullptr;
            *n = it->second.second.size();
            *tipo = it->second.first;
            *opciones = LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE;
            return it->second.second.data();
        }
    };
}

TEST (TiempoReal, Lv2)
{
    if (! tiempo_real::disponible())
        GTEST_SKIP() << "this build carries no RealtimeSanitizer";

    auto* biblioteca = dlopen (BRASKO_LV2_BINARIO, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE (biblioteca, nullptr) << dlerror();
    auto descriptorDe = (const LV2_Descriptor* (*) (uint32_t)) dlsym (biblioteca, "lv2_descriptor");
    auto descriptorUiDe = (const LV2UI_Descriptor* (*) (uint32_t)) dlsym (biblioteca, "lv2ui_descriptor");
    ASSERT_TRUE (descriptorDe != nullptr && descriptorUiDe != nullptr);
    const auto& d = *descriptorDe (0);
    const auto& dUi = *descriptorUiDe (0);

    Mapa mapa;
    const int32_t maximoHost = maximo;
    const LV2_Options_Option opciones[] {
        { LV2_OPTIONS_INSTANCE, 0, mapa (LV2_BUF_SIZE__maxBlockLength), sizeof maximoHost, mapa (LV2_ATOM__Int), &maximoHost },
        { LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr },
    };
    const LV2_Feature funcionMapa { LV2_URID__map, &mapa.funcion }, funcionOpciones { LV2_OPTIONS__options, (void*) opciones },
                      funcionAcotada { LV2_BUF_SIZE__boundedBlockLength, nullptr };
    const LV2_Feature* funciones[] { &funcionMapa, &funcionOpciones, &funcionAcotada, nullptr };
    auto* h = d.instantiate (&d, frecuencia, BRASKO_LV2_RUTA, funciones);
    ASSERT_NE (h, nullptr);

    // Ports: audio in and out, events in and out, latency, free-wheeling, enabled.
    std::vector<float> izquierda (3 * maximo), derecha (3 * maximo);
    std::vector<uint64_t> entrada (capacidadEventos / 8), salida (capacidadEventos / 8);
    float latencia = 0.0f, sinTiempoReal = 0.0f, activado = 1.0f;
    for (uint32_t p : { 0u, 2u }) d.connect_port (h, p, izquierda.data());
    for (uint32_t p : { 1u, 3u }) d.connect_port (h, p, derecha.data());
    d.connect_port (h, 4, entrada.data());
    d.connect_port (h, 5, salida.data());
    d.connect_port (h, 6, &latencia);
    d.connect_port (h, 7, &sinTiempoReal);
    d.connect_port (h, 8, &activado);
    d.activate (h);

    const auto* estado = static_cast<const LV2_State_Interface*> (d.extension_data (LV2_STATE__interface));
    ASSERT_NE (estado, nullptr);
    Almacen guardado;
    ASSERT_EQ (estado->save (h, Almacen::guardar, &guardado, LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE, nullptr), LV2_STATE_SUCCESS);

    // Its window, open in a window of ours, driven by the host's idle calls.
    tiempo_real::VentanaX11 ventana (860, 450);
    ASSERT_TRUE (ventana.valida()) << "no X display";
    const LV2_Feature acceso { LV2_INSTANCE_ACCESS_URI, h }, padre { LV2_UI__parent, (void*) ventana.id() };
    const LV2_Feature* funcionesUi[] { &funcionMapa, &acceso, &padre, nullptr };
    LV2UI_Widget widget = nullptr;
    auto* ui = dUi.instantiate (&dUi, uriPlugin.c_str(), BRASKO_LV2_RUTA, [] (LV2UI_Controller, uint32_t, uint32_t, uint32_t,
                                                                               const void*) {},
                                nullptr, &widget, funcionesUi);
    ASSERT_NE (ui, nullptr);
    const auto* inactivo = static_cast<const LV2UI_Idle_Interface*> (dUi.extension_data (LV2_UI__idleInterface));
    ASSERT_NE (inactivo, nullptr);

    // Everything the audio thread touches exists before it starts: blocks up to the
    // maximum, then some up to three times it.
    auto bloques = tiempo_real::bloques (maximo);
    for (uint32_t n : { 3u * maximo, 2u * maximo + 7, 600u, 1u, 1500u })
        bloques.push_back (n);
    std::array<LV2_URID, contrato::numParametros> urids {};
    for (int i = 0; i < contrato::numParametros; ++i)
        urids[(size_t) i] = mapa (uriPlugin + ":" + contrato::parametros[i].id);
    const auto tipoChunk = mapa (LV2_ATOM__Chunk), patchSet = mapa (LV2_PATCH__Set), propiedad = mapa (LV2_PATCH__property),
               valor = mapa (LV2_PATCH__value);
    LV2_Atom_Forge forja;
    lv2_atom_forge_init (&forja, &mapa.funcion);
    std::atomic<bool> terminado { false }, basta { false };

    {
        tiempo_real::Automatizacion automatizacion;

        std::thread audio ([&]
        {
            int numero = 0;

            for (int vuelta = 0; vuelta < 2 || ! basta; ++vuelta)
                for (const auto n : bloques)
                    tiempo_real::enTiempoReal ([&]
                    {
                        for (uint32_t i = 0; i < n; ++i)
                            izquierda[i] = derecha[i] = 0.5f * (float) ((i * 37 + n) % 200) / 100.0f - 0.5f;

                        // The automation's changes spread over the block, in frame order.
                        lv2_atom_forge_set_buffer (&forja, reinterpret_cast<uint8_t*> (entrada.data()), capacidadEventos);
                        LV2_Atom_Forge_Frame secuencia;
                        lv2_atom_forge_sequence_head (&forja, &secuencia, 0);
                        int cuantos = 0;
                        automatizacion.tomar ([&] (int i, float plano)
                        {
                            LV2_Atom_Forge_Frame objeto;
                            lv2_atom_forge_frame_time (&forja, (int64_t) (n * (uint32_t) cuantos++ / contrato::numParametros));
                            lv2_atom_forge_object (&forja, &objeto, 0, patchSet);
                            lv2_atom_forge_key (&forja, propiedad);
                            lv2_atom_forge_urid (&forja, urids[(size_t) i]);
                            lv2_atom_forge_key (&forja, valor);
                            lv2_atom_forge_float (&forja, plano);
                            lv2_atom_forge_pop (&forja, &objeto);
                        });
                        lv2_atom_forge_pop (&forja, &secuencia);

                        auto* secuenciaSalida = reinterpret_cast<LV2_Atom_Sequence*> (salida.data());
                        secuenciaSalida->atom.type = tipoChunk;
                        secuenciaSalida->atom.size = capacidadEventos - sizeof (LV2_Atom);
                        activado = automatizacion.puenteado() ? 0.0f : 1.0f;
                        sinTiempoReal = ++numero % 97 < 10 ? 1.0f : 0.0f;
                        d.run (h, n);
                    });

            terminado = true;
        });

        // The UI thread: idle calls, the state restored now and then.
        int pasos = 0;
        ventana.bucle ([&] { return terminado.load(); }, [&]
        {
            basta = pasos >= tiempo_real::pasosDeVentana;
            inactivo->idle (ui);

            if (++pasos % 20 == 0)
                estado->restore (h, Almacen::leer, &guardado, 0, nullptr);
        });

        audio.join();
        EXPECT_GT (automatizacion.cambios(), 100);
    }

    EXPECT_EQ (latencia, 61.0f);
    dUi.cleanup (ui);
    d.deactivate (h);
    d.cleanup (h);
}
