#include "formats/vst3/AvisosAnfitrion.h"

AvisosAnfitrion::AvisosAnfitrion (Avisar comoAvisar) : avisarUno (comoAvisar)
{
    startTimer (20);
}

AvisosAnfitrion::~AvisosAnfitrion()
{
    // The timer fires on the message thread; a component goes on the host's.
    const juce::MessageManagerLock hiloDeMensajes;
    stopTimer();
}

AvisosAnfitrion::Pendiente* AvisosAnfitrion::lugarDe (juce::AudioProcessorParameter& parametro) noexcept
{
    for (auto& p : pendientes)
    {
        auto* actual = p.parametro.load();

        if (actual == &parametro)
            return &p;

        if (actual == nullptr)
        {
            p.parametro = &parametro;
            return &p;
        }
    }

    return nullptr;
}

void AvisosAnfitrion::fijar (juce::AudioProcessorParameter& parametro, float valor) noexcept
{
    if (parametro.getValue() == valor)
        return;

    auto* lugar = lugarDe (parametro);

    // More parameters than places (not this plug-in): told at once, as the framework does.
    if (lugar == nullptr)
    {
        parametro.setValue (valor);
        avisarUno (parametro);
        return;
    }

    parametro.setValue (valor);
    lugar->pendiente = true;
}

void AvisosAnfitrion::avisar()
{
    for (auto& p : pendientes)
    {
        auto* parametro = p.parametro.load();

        if (parametro == nullptr)
            break;

        if (p.pendiente.exchange (false))
            avisarUno (*parametro);
    }
}

void AvisosAnfitrion::timerCallback() { avisar(); }
