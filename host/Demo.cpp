#include "Demo.h"

#include <cmath>
#include <vector>

namespace anfitrion
{
    namespace
    {
        constexpr double pi2 = juce::MathConstants<double>::twoPi;
        constexpr double negra = 0.5;          // 120 BPM
        constexpr double semicorchea = negra / 4.0;
        constexpr int compases = 3;

        // A kick: a sine whose pitch falls fast from 160 Hz to 45 Hz, with a short click.
        void sumarBombo (std::vector<double>& mezcla, double inicio, double ganancia)
        {
            const auto primera = (size_t) std::lround (inicio * frecuenciaDemo);
            const auto duracion = (size_t) (0.6 * frecuenciaDemo);
            double fase = 0.0;

            for (size_t i = 0; i < duracion && primera + i < mezcla.size(); ++i)
            {
                const double t = (double) i / frecuenciaDemo;
                const double tono = 45.0 + 115.0 * std::exp (-t / 0.03);
                fase += pi2 * tono / frecuenciaDemo;

                const double cuerpo = std::sin (fase) * std::exp (-t / 0.22);
                const double golpe = std::sin (pi2 * 1800.0 * t) * std::exp (-t / 0.002) * 0.3;
                mezcla[primera + i] += ganancia * (cuerpo + golpe);
            }
        }

        // An 808 bass note: a sine that slides down a little into its pitch and rings
        // on until the next note, with short fades so no edge clicks.
        void sumarBajo (std::vector<double>& mezcla, double inicio, double fin, double tono, double ganancia)
        {
            const auto primera = (size_t) std::lround (inicio * frecuenciaDemo);
            const auto ultima = juce::jmin (mezcla.size(), (size_t) std::lround (fin * frecuenciaDemo));
            const double fundido = 0.008;
            double fase = 0.0;

            for (size_t i = primera; i < ultima; ++i)
            {
                const double t = (double) (i - primera) / frecuenciaDemo;
                const double resto = (double) (ultima - i) / frecuenciaDemo;
                const double deslizado = tono * (1.0 + 0.06 * std::exp (-t / 0.04));
                fase += pi2 * deslizado / frecuenciaDemo;

                const double envolvente = juce::jmin (1.0, t / 0.004, resto / fundido) * std::exp (-t / 1.2);
                mezcla[i] += ganancia * envolvente * (std::sin (fase) + 0.12 * std::sin (2.0 * fase));
            }
        }

        struct Nota { int paso; int pasos; double tono; };
    }

    juce::AudioBuffer<float> crearDemo()
    {
        const double duracionCompas = 16 * semicorchea;
        std::vector<double> mezcla ((size_t) std::lround (compases * duracionCompas * frecuenciaDemo), 0.0);

        // One bar of kick (sixteenth steps) and a bass line of E1, G1, D1 and A1.
        const int bombos[] { 0, 6, 10, 14 };
        const Nota bajo[] { { 0, 6, 41.20 }, { 6, 4, 49.00 }, { 10, 4, 36.71 }, { 14, 2, 55.00 } };

        for (int compas = 0; compas < compases; ++compas)
        {
            const double inicioCompas = compas * duracionCompas;

            for (auto paso : bombos)
                sumarBombo (mezcla, inicioCompas + paso * semicorchea, 0.55);

            for (const auto& nota : bajo)
                sumarBajo (mezcla, inicioCompas + nota.paso * semicorchea,
                           inicioCompas + (nota.paso + nota.pasos) * semicorchea, nota.tono, 0.45);
        }

        double pico = 0.0;

        for (auto muestra : mezcla)
            pico = juce::jmax (pico, std::abs (muestra));

        const double escala = pico > 0.0 ? juce::Decibels::decibelsToGain (-3.0) / pico : 1.0;

        juce::AudioBuffer<float> demo (2, (int) mezcla.size());

        for (int ch = 0; ch < demo.getNumChannels(); ++ch)
            for (int i = 0; i < demo.getNumSamples(); ++i)
                demo.setSample (ch, i, (float) (mezcla[(size_t) i] * escala));

        terminarEnSilencio (demo);
        return demo;
    }

    void terminarEnSilencio (juce::AudioBuffer<float>& audio)
    {
        const int silencio = juce::roundToInt (0.015 * frecuenciaDemo);
        const int fundido = juce::roundToInt (0.020 * frecuenciaDemo);
        const int finFundido = audio.getNumSamples() - silencio;

        if (finFundido < fundido)
            return;

        for (int ch = 0; ch < audio.getNumChannels(); ++ch)
        {
            auto* muestras = audio.getWritePointer (ch);

            for (int i = 0; i < fundido; ++i)
                muestras[finFundido - fundido + i] *= (float) (0.5 * (1.0 + std::cos (juce::MathConstants<double>::pi
                                                                                        * (i + 1) / fundido)));

            std::fill (muestras + finFundido, muestras + audio.getNumSamples(), 0.0f);
        }
    }
}
