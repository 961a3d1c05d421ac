#include "Conteo.h"

#include <dlfcn.h>
#include <pthread.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstddef>
#include <new>

// The C library's own entry points behind the standard names.
extern "C"
{
    void* __libc_malloc (size_t);
    void* __libc_calloc (size_t, size_t);
    void* __libc_realloc (void*, size_t);
    void __libc_free (void*);
    void* __libc_memalign (size_t, size_t);
}

namespace
{
    struct Hilo
    {
        bool activo = false;
        conteo::Cuentas cuentas;
    };

    // Initial-exec: this program's own thread-locals live in the threads' static block.
    thread_local Hilo hilo;

    // The counting thread's mutexes, for the other threads to look up.
    std::array<std::atomic<const void*>, 16> mutexes {};
    std::atomic<int> numMutexes { 0 };
    std::atomic<long> ajenos { 0 };

    void asignacion() noexcept { if (hilo.activo) ++hilo.cuentas.asignaciones; }
    void liberacion() noexcept { if (hilo.activo) ++hilo.cuentas.liberaciones; }

    void bloqueo (const void* mutex) noexcept
    {
        const int n = numMutexes.load();

        for (int i = 0; i < n; ++i)
            if (mutexes[(size_t) i].load() == mutex)
            {
                if (! hilo.activo)
                    ++ajenos;
                else
                    ++hilo.cuentas.bloqueos;
                return;
            }

        if (! hilo.activo)
            return;

        ++hilo.cuentas.bloqueos;
        if (n < (int) mutexes.size())
        {
            mutexes[(size_t) n] = mutex;
            numMutexes = n + 1;
        }
    }

    template <typename Funcion>
    Funcion real (const char* nombre)
    {
        return reinterpret_cast<Funcion> (dlsym (RTLD_NEXT, nombre));
    }

    // Looked up on first use, without a guard (a guard may take a mutex itself).
    using FuncionMutex = int (*) (pthread_mutex_t*);
    FuncionMutex bloquearOriginal = nullptr, intentarOriginal = nullptr;
}

namespace conteo
{
    void empezar() noexcept
    {
        hilo.cuentas = {};
        numMutexes = 0;
        ajenos = 0;
    }

    void reanudar() noexcept { hilo.activo = true; }
    void pausar() noexcept { hilo.activo = false; }

    Cuentas leer() noexcept
    {
        auto c = hilo.cuentas;
        c.mutexDistintos = numMutexes.load();
        c.ajenos = ajenos.load();
        return c;
    }
}

extern "C"
{
    void* malloc (size_t n) { asignacion(); return __libc_malloc (n); }
    void* calloc (size_t n, size_t m) { asignacion(); return __libc_calloc (n, m); }
    void free (void* p) { if (p != nullptr) liberacion(); __libc_free (p); }

    void* realloc (void* p, size_t n)
    {
        if (p == nullptr || n != 0) asignacion();
        if (p != nullptr) liberacion();
        return __libc_realloc (p, n);
    }

    void* memalign (size_t a, size_t n) { asignacion(); return __libc_memalign (a, n); }
    void* aligned_alloc (size_t a, size_t n) { asignacion(); return __libc_memalign (a, n); }

    int posix_memalign (void** p, size_t a, size_t n)
    {
        asignacion();
        *p = __libc_memalign (a, n);
        return *p != nullptr ? 0 : ENOMEM;
    }

    int pthread_mutex_lock (pthread_mutex_t* m)
    {
        if (bloquearOriginal == nullptr)
            bloquearOriginal = real<FuncionMutex> ("pthread_mutex_lock");
        bloqueo (m);
        return bloquearOriginal (m);
    }

    int pthread_mutex_trylock (pthread_mutex_t* m)
    {
        if (intentarOriginal == nullptr)
            intentarOriginal = real<FuncionMutex> ("pthread_mutex_trylock");
        bloqueo (m);
        return intentarOriginal (m);
    }
}

// The allocation operators, counted apart from malloc (they take the C library's memory
// directly, so one call counts once).
namespace
{
    void* nuevo (size_t n, size_t alineacion = 0)
    {
        asignacion();
        if (auto* p = alineacion > alignof (std::max_align_t) ? __libc_memalign (alineacion, n) : __libc_malloc (n != 0 ? n : 1))
            return p;
        throw std::bad_alloc();
    }

    void borrar (void* p) noexcept
    {
        if (p != nullptr) liberacion();
        __libc_free (p);
    }
}

void* operator new (size_t n) { return nuevo (n); }
void* operator new[] (size_t n) { return nuevo (n); }
void* operator new (size_t n, std::align_val_t a) { return nuevo (n, (size_t) a); }
void* operator new[] (size_t n, std::align_val_t a) { return nuevo (n, (size_t) a); }
void* operator new (size_t n, const std::nothrow_t&) noexcept { try { return nuevo (n); } catch (...) { return nullptr; } }
void* operator new[] (size_t n, const std::nothrow_t&) noexcept { try { return nuevo (n); } catch (...) { return nullptr; } }
void operator delete (void* p) noexcept { borrar (p); }
void operator delete[] (void* p) noexcept { borrar (p); }
void operator delete (void* p, size_t) noexcept { borrar (p); }
void operator delete[] (void* p, size_t) noexcept { borrar (p); }
void operator delete (void* p, std::align_val_t) noexcept { borrar (p); }
void operator delete[] (void* p, std::align_val_t) noexcept { borrar (p); }
void operator delete (void* p, size_t, std::align_val_t) noexcept { borrar (p); }
void operator delete[] (void* p, size_t, std::align_val_t) noexcept { borrar (p); }
