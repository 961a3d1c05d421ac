#include "formats/lv2/CorridaLv2.h"

#include <lv2/patch/patch.h>
#include <lv2/state/state.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
    LV2_URID mapear (const LV2_URID_Map& mapa, const char* uri) { return mapa.map (mapa.handle, uri); }
}

CorridaLv2::CorridaLv2 (Procesador& p, const LV2_URID_Map& mapa)
    : procesador (p),
      tipoSecuencia (mapear (mapa, LV2_ATOM__Sequence)), tipoObjeto (mapear (mapa, LV2_ATOM__Object)),
      tipoBlanco (mapear (mapa, LV2_ATOM__Blank)), tipoFloat (mapear (mapa, LV2_ATOM__Float)),
      tipoDouble (mapear (mapa, LV2_ATOM__Double)), tipoInt (mapear (mapa, LV2_ATOM__Int)),
      tipoLong (mapear (mapa, LV2_ATOM__Long)), tipoBool (mapear (mapa, LV2_ATOM__Bool)),
      patchSet (mapear (mapa, LV2_PATCH__Set)), patchPropiedad (mapear (mapa, LV2_PATCH__property)),
      patchValor (mapear (mapa, LV2_PATCH__value)), estadoCambiadoUrid (mapear (mapa, LV2_STATE__StateChanged))
{
    lv2_atom_forge_init (&forja, const_cast<LV2_URID_Map*> (&mapa));
    const auto& lista = procesador.getParameters();

    // The framework's LV2 client names a parameter by the plug-in's URI, ":" and its ID.
    for (size_t i = 0; i < parametrosLv2.size() && (int) i < lista.size(); ++i)
    {
        auto& destino = parametrosLv2[i];
        destino.parametro = dynamic_cast<juce::RangedAudioParameter*> (lista[(int) i]);
        const auto id = destino.parametro->getParameterID();
        destino.urid = mapear (mapa, (juce::String (JucePlugin_LV2URI) + ":" + id).toRawUTF8());
    }

    procesador.addListener (this);
    startTimer (20);
}

CorridaLv2::~CorridaLv2()
{
    procesador.removeListener (this);

    // The timer fires on the message thread; an instance goes on the host's.
    const juce::MessageManagerLock hiloDeMensajes;
    stopTimer();
}

void CorridaLv2::conectar (uint32_t puerto, void* datos) noexcept
{
    if (puerto < puertos.size())
        puertos[puerto] = datos;
}

void CorridaLv2::correr (uint32_t n) noexcept
{
    const auto* sinTiempo = static_cast<const float*> (puertos[sinTiempoReal]);
    const auto* activo = static_cast<const float*> (puertos[activado]);
    procesador.setNonRealtime (sinTiempo != nullptr && *sinTiempo > 0.5f);
    const bool puenteado = activo != nullptr && *activo < 0.5f;

    // In place, on the output buffers.
    for (uint32_t ch = 0; ch < canales.size(); ++ch)
    {
        const auto* entrada = static_cast<const float*> (puertos[ch]);
        canales[ch] = static_cast<float*> (puertos[ch + 2]);

        if (canales[ch] != nullptr && entrada != canales[ch])
        {
            if (entrada != nullptr)
                std::memmove (canales[ch], entrada, n * sizeof (float));
            else
                std::fill (canales[ch], canales[ch] + n, 0.0f);
        }
    }

    uint32_t hecho = 0;
    const auto* secuencia = static_cast<const LV2_Atom_Sequence*> (puertos[eventosEntrada]);

    if (secuencia != nullptr && secuencia->atom.type == tipoSecuencia)
    {
        for (const auto* evento = lv2_atom_sequence_begin (&secuencia->body);
             ! lv2_atom_sequence_is_end (&secuencia->body, secuencia->atom.size, evento);
             evento = lv2_atom_sequence_next (evento))
        {
            const auto frame = secuencia->body.unit == 0 ? (uint32_t) std::clamp<int64_t> (evento->time.frames, hecho, n)
                                                         : hecho;
            procesarTramo (hecho, frame - hecho, puenteado);
            hecho = frame;
            aplicarEvento (*evento);
        }
    }

    procesarTramo (hecho, n - hecho, puenteado);
    escribirEventos();

    if (auto* puertoLatencia = static_cast<float*> (puertos[latencia]))
        *puertoLatencia = (float) procesador.getLatencySamples();
}

void CorridaLv2::procesarTramo (uint32_t desde, uint32_t n, bool puenteado) noexcept
{
    if (n == 0 || canales[0] == nullptr || canales[1] == nullptr)
        return;

    juce::AudioBuffer<float> tramo (canales.data(), (int) canales.size(), (int) desde, (int) n);
    juce::MidiBuffer sinMidi;

    if (puenteado)
        procesador.processBlockBypassed (tramo, sinMidi);
    else
        procesador.processBlock (tramo, sinMidi);
}

// A patch:Set of one of the parameters: set at once (the engine takes it from its next
// sample on), its listeners told on the message thread. The parameter snaps and clamps it
// as any other value; NaN stays NaN for the engine to ignore (a switch takes it as off).
void CorridaLv2::aplicarEvento (const LV2_Atom_Event& evento) noexcept
{
    if (evento.body.type != tipoObjeto && evento.body.type != tipoBlanco)
        return;

    const auto* objeto = reinterpret_cast<const LV2_Atom_Object*> (&evento.body);
    const LV2_Atom* propiedad = nullptr;
    const LV2_Atom* valor = nullptr;

    if (objeto->body.otype != patchSet)
        return;

    lv2_atom_object_get (objeto, patchPropiedad, &propiedad, patchValor, &valor, 0);
    float numero = 0.0f;

    if (propiedad == nullptr || propiedad->type != forja.URID || ! leerNumero (valor, numero))
        return;

    const auto urid = reinterpret_cast<const LV2_Atom_URID*> (propiedad)->body;

    for (auto& p : parametrosLv2)
        if (p.urid == urid)
        {
            p.parametro->setValue (p.parametro->convertTo0to1 (numero));
            p.pendienteDelAnfitrion = true;
        }
}

bool CorridaLv2::leerNumero (const LV2_Atom* atomo, float& valor) const noexcept
{
    if (atomo == nullptr)
        return false;

    const auto* cuerpo = LV2_ATOM_BODY_CONST (atomo);

    if (atomo->type == tipoFloat && atomo->size >= sizeof (float))            valor = *static_cast<const float*> (cuerpo);
    else if (atomo->type == tipoDouble && atomo->size >= sizeof (double))     valor = (float) *static_cast<const double*> (cuerpo);
    else if ((atomo->type == tipoInt || atomo->type == tipoBool) && atomo->size >= sizeof (int32_t))
        valor = (float) *static_cast<const int32_t*> (cuerpo);
    else if (atomo->type == tipoLong && atomo->size >= sizeof (int64_t))      valor = (float) *static_cast<const int64_t*> (cuerpo);
    else return false;

    return true;
}

namespace
{
    // An event that did not fit whole is taken out whole: the forge's position and the
    // sequence's size go back to where they were before it, so the host never reads half an
    // event (and every frame opened for it is closed first).
    struct Deshacer
    {
        LV2_Atom_Forge& forja;
        LV2_Atom* secuencia;
        const uint32_t offset, tamano;

        Deshacer (LV2_Atom_Forge& f, LV2_Atom_Forge_Frame& marco)
            : forja (f), secuencia (lv2_atom_forge_deref (&f, marco.ref)),
              offset (f.offset), tamano (secuencia->size) {}

        void operator()() const noexcept
        {
            forja.offset = offset;
            secuencia->size = tamano;
        }
    };
}

// What the window changed since the last run, the latest value of each parameter; what
// does not fit the host's buffer stays for the next run.
void CorridaLv2::escribirEventos() noexcept
{
    auto* salida = static_cast<LV2_Atom_Sequence*> (puertos[eventosSalida]);

    if (salida == nullptr)
        return;

    lv2_atom_forge_set_buffer (&forja, reinterpret_cast<uint8_t*> (salida), salida->atom.size);
    LV2_Atom_Forge_Frame secuencia;

    if (lv2_atom_forge_sequence_head (&forja, &secuencia, 0) == 0)
        return;

    for (auto& p : parametrosLv2)
    {
        if (! p.pendienteParaElAnfitrion.exchange (false))
            continue;

        const auto valor = p.paraElAnfitrion.load();
        const Deshacer deshacer (forja, secuencia);
        LV2_Atom_Forge_Frame objeto;
        bool abierto = false;
        const bool cabe = lv2_atom_forge_frame_time (&forja, 0) != 0
                       && (abierto = lv2_atom_forge_object (&forja, &objeto, 0, patchSet) != 0)
                       && lv2_atom_forge_key (&forja, patchPropiedad) != 0 && lv2_atom_forge_urid (&forja, p.urid) != 0
                       && lv2_atom_forge_key (&forja, patchValor) != 0 && lv2_atom_forge_float (&forja, valor) != 0;

        if (abierto)
            lv2_atom_forge_pop (&forja, &objeto);

        if (! cabe)
        {
            deshacer();
            p.pendienteParaElAnfitrion = true;
            break;
        }
    }

    if (estadoCambiado.exchange (false))
    {
        const Deshacer deshacer (forja, secuencia);
        LV2_Atom_Forge_Frame objeto;

        if (lv2_atom_forge_frame_time (&forja, 0) != 0 && lv2_atom_forge_object (&forja, &objeto, 0, estadoCambiadoUrid) != 0)
        {
            lv2_atom_forge_pop (&forja, &objeto);
        }
        else
        {
            deshacer();
            estadoCambiado = true;
        }
    }

    lv2_atom_forge_pop (&forja, &secuencia);
}

void CorridaLv2::sincronizar()
{
    const juce::ScopedValueSetter<bool> propio (sincronizando, true);

    for (auto& p : parametrosLv2)
        if (p.pendienteDelAnfitrion.exchange (false))
            p.parametro->sendValueChangedMessageToListeners (p.parametro->getValue());
}

void CorridaLv2::timerCallback() { sincronizar(); }

// A change the host did not make (the window, a restored state) goes to the host.
void CorridaLv2::audioProcessorParameterChanged (juce::AudioProcessor*, int indice, float)
{
    if (sincronizando || indice < 0 || indice >= (int) parametrosLv2.size())
        return;

    auto& p = parametrosLv2[(size_t) indice];
    p.paraElAnfitrion = p.parametro->convertFrom0to1 (p.parametro->getValue());
    p.pendienteParaElAnfitrion = true;
}

void CorridaLv2::audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& detalles)
{
    if (detalles.nonParameterStateChanged)
        estadoCambiado = true;
}
