#pragma once

// Grows each embedding of a foreign X window that the framework put on the desktop (its
// LV2 hosting's) to the size of the window embedded in it, where it missed that size
// (IncrustacionX11.cpp); nothing on other platforms.
namespace anfitrion
{
    void ajustarIncrustaciones();
}
