#pragma once

// Numbers written as text (saved states, command lines, environment variables), read the
// same way in every process locale. The C library's strtod follows the locale a host may
// have set (Qt hosts call setlocale (LC_ALL, "")), where "12.5" stops at the point; this
// reads the text the way strtod does in the "C" locale, whatever the process's locale.

#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>
#include <system_error>

namespace numero
{
    namespace detalle
    {
        inline std::string_view sinBlancos (std::string_view texto) noexcept
        {
            constexpr std::string_view blancos = " \t\n\v\f\r";
            const auto desde = texto.find_first_not_of (blancos);

            if (desde == std::string_view::npos)
                return {};

            return texto.substr (desde, texto.find_last_not_of (blancos) - desde + 1);
        }

        // Out of a double's range: an overflow is infinite, an underflow a finite number
        // (strtod gives 0 or a subnormal). A long double tells the two apart.
        inline bool desbordaHaciaArriba (const char* desde, const char* hasta, std::chars_format formato) noexcept
        {
            long double amplio = 0;
            const auto [fin, error] = std::from_chars (desde, hasta, amplio, formato);
            return fin != hasta || error != std::errc() || std::abs (amplio) >= 1.0L;
        }
    }

    // The whole text, blanks around it aside, as a finite number: an optional sign, then
    // decimal digits with an optional point and exponent, or hexadecimal ones after "0x".
    // Anything else ("12,5", "5 dB", "nan", "inf", "", "1e999") is not a number.
    inline std::optional<double> leer (std::string_view texto) noexcept
    {
        texto = detalle::sinBlancos (texto);
        bool negativo = false;

        if (! texto.empty() && (texto.front() == '+' || texto.front() == '-'))
        {
            negativo = texto.front() == '-';
            texto.remove_prefix (1);
        }

        auto formato = std::chars_format::general;

        if (texto.size() > 2 && texto[0] == '0' && (texto[1] == 'x' || texto[1] == 'X'))
        {
            formato = std::chars_format::hex;
            texto.remove_prefix (2);
        }

        // from_chars takes a minus sign of its own; a second sign is not a number.
        if (texto.empty() || texto.front() == '+' || texto.front() == '-')
            return std::nullopt;

        const auto* const fin = texto.data() + texto.size();
        double valor = 0.0;
        const auto [leido, error] = std::from_chars (texto.data(), fin, valor, formato);

        if (leido != fin)
            return std::nullopt;

        if (error == std::errc::result_out_of_range)
        {
            if (detalle::desbordaHaciaArriba (texto.data(), fin, formato))
                return std::nullopt;

            valor = 0.0;
        }
        else if (error != std::errc() || ! std::isfinite (valor))
        {
            return std::nullopt;
        }

        return negativo ? -valor : valor;
    }
}
