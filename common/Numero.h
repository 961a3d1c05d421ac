#pragma once

// Numbers written as text (saved states, command lines, environment variables), read the
// same way in every process locale. The C library's strtod follows the locale a host may
// have set (Qt hosts call setlocale (LC_ALL, "")), where "12.5" stops at the point; this
// reads the text the way strtod does in the "C" locale, whatever the process's locale.

#include <algorithm>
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
        // (strtod gives 0 or a subnormal). Which one it is shows in the sign of the number's
        // order of magnitude: where its first significant digit sits, plus its exponent.
        inline bool desbordaHaciaArriba (std::string_view texto, std::chars_format formato) noexcept
        {
            const bool hex = formato == std::chars_format::hex;
            const auto marcaExponente = texto.find_first_of (hex ? "pP" : "eE");
            const auto mantisa = texto.substr (0, marcaExponente);
            const auto punto = std::min (mantisa.find ('.'), mantisa.size());
            const auto primera = mantisa.find_first_not_of ("0.");

            if (primera == std::string_view::npos)
                return false;

            long orden = primera < punto ? (long) (punto - primera - 1) : -(long) (primera - punto);
            orden *= hex ? 4 : 1;

            if (marcaExponente != std::string_view::npos)
            {
                auto exponente = texto.substr (marcaExponente + 1);
                const bool negativo = ! exponente.empty() && exponente.front() == '-';
                if (! exponente.empty() && (exponente.front() == '+' || negativo))
                    exponente.remove_prefix (1);

                // Any exponent long enough to matter decides alone.
                long valor = 0;
                const auto [fin, error] = std::from_chars (exponente.data(), exponente.data() + exponente.size(), valor);
                if (error != std::errc() || fin != exponente.data() + exponente.size())
                    valor = 1000000;

                orden += negativo ? -valor : valor;
            }

            return orden > 0;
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
            if (detalle::desbordaHaciaArriba (texto, formato))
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
