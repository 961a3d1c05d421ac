#!/usr/bin/python3
"""The built Windows binaries as Windows sees them, read from the files with pefile.

usage: pe.py MODULE.vst3 PLUGIN.clap APP.exe COMPANY PRODUCT VERSION

Checks, for the VST3 module, the CLAP and the standalone app:
  - 64-bit (x86-64), a DLL or a GUI program, stripped (no symbol table);
  - exports: exactly GetPluginFactory, InitDll and ExitDll for the VST3 module, exactly
    clap_entry for the CLAP, none for the app;
  - imports: Windows system DLLs only (no MinGW runtime such as libstdc++-6.dll);
  - the version resource, every field: one VS_FIXEDFILEINFO (file and product version
    from VERSION, OS VOS_NT_WINDOWS32, type VFT_DLL / VFT_APP, no flags, no date), one
    string table 040904E4 holding exactly CompanyName, FileDescription, FileVersion,
    ProductName and ProductVersion, one translation 0x0409 / 1252, and no second version
    resource.
Prints what it read; exits 1 on the first binary that differs.
"""

import sys

import pefile

# What a Windows installation provides; nothing else may be imported.
DLLS_DEL_SISTEMA = {
    "kernel32.dll", "user32.dll", "gdi32.dll", "advapi32.dll", "shell32.dll", "shlwapi.dll",
    "ole32.dll", "oleaut32.dll", "comdlg32.dll", "comctl32.dll", "imm32.dll", "msvcrt.dll",
    "winmm.dll", "ws2_32.dll", "wsock32.dll", "wininet.dll", "version.dll", "rpcrt4.dll",
    "uuid.dll", "dwmapi.dll", "setupapi.dll", "opengl32.dll", "dxgi.dll", "d2d1.dll",
    "dwrite.dll", "dxva2.dll", "winhttp.dll", "crypt32.dll", "bcrypt.dll", "uxtheme.dll",
    "iphlpapi.dll", "secur32.dll", "avrt.dll", "mfplat.dll", "usp10.dll", "msimg32.dll",
}

VS_FFI_SIGNATURE = 0xFEEF04BD
VS_FFI_STRUCVERSION = 0x00010000
VS_FFI_FILEFLAGSMASK = 0x3F
VOS_NT_WINDOWS32 = 0x00040004
VFT_APP, VFT_DLL = 1, 2
IMAGE_FILE_MACHINE_AMD64 = 0x8664
IMAGE_SUBSYSTEM_WINDOWS_GUI = 2
RT_VERSION = 16


def texto(b):
    return b.decode("utf-8") if isinstance(b, bytes) else str(b)


EXPORTACIONES = {
    "module": sorted(["GetPluginFactory", "InitDll", "ExitDll"]),
    "CLAP": ["clap_entry"],
    "app": [],
}


def comprobar(ruta, nombre, compania, producto, version):
    fallos = []
    pe = pefile.PE(ruta)
    es_modulo = nombre != "app"

    def esperar(que, visto, esperado):
        print(f"  {que}: {visto!r}" + ("" if visto == esperado else f"  (expected {esperado!r})"))
        if visto != esperado:
            fallos.append(que)

    print(f"{nombre}: {ruta}")
    esperar("machine", hex(pe.FILE_HEADER.Machine), hex(IMAGE_FILE_MACHINE_AMD64))
    esperar("is a DLL", pe.is_dll(), es_modulo)
    if not es_modulo:
        esperar("subsystem", pe.OPTIONAL_HEADER.Subsystem, IMAGE_SUBSYSTEM_WINDOWS_GUI)
    esperar("symbol table (stripped: 0)", pe.FILE_HEADER.NumberOfSymbols, 0)

    exportados = []
    if hasattr(pe, "DIRECTORY_ENTRY_EXPORT"):
        exportados = sorted(texto(s.name) for s in pe.DIRECTORY_ENTRY_EXPORT.symbols)
    esperar("exports", exportados, EXPORTACIONES[nombre])

    importados = sorted(texto(e.dll).lower() for e in getattr(pe, "DIRECTORY_ENTRY_IMPORT", []))
    ajenos = [d for d in importados if d not in DLLS_DEL_SISTEMA]
    print(f"  imports: {', '.join(importados)}")
    esperar("imports other than Windows system DLLs", ajenos, [])

    # Resource directory: type, then name or number, then language.
    cuantos = 0
    if hasattr(pe, "DIRECTORY_ENTRY_RESOURCE"):
        for tipo in pe.DIRECTORY_ENTRY_RESOURCE.entries:
            if tipo.id == RT_VERSION:
                cuantos += sum(len(nombre.directory.entries) for nombre in tipo.directory.entries)
    esperar("version resources", cuantos, 1)

    partes = [int(p) for p in version.split(".")]
    alto, bajo = partes[0] << 16 | partes[1], partes[2] << 16
    fijos = getattr(pe, "VS_FIXEDFILEINFO", [])
    esperar("fixed file infos", len(fijos), 1)
    if fijos:
        f = fijos[0]
        esperar("Signature", hex(f.Signature), hex(VS_FFI_SIGNATURE))
        esperar("StrucVersion", hex(f.StrucVersion), hex(VS_FFI_STRUCVERSION))
        esperar("FileVersion", (hex(f.FileVersionMS), hex(f.FileVersionLS)), (hex(alto), hex(bajo)))
        esperar("ProductVersion", (hex(f.ProductVersionMS), hex(f.ProductVersionLS)), (hex(alto), hex(bajo)))
        esperar("FileFlagsMask", hex(f.FileFlagsMask), hex(VS_FFI_FILEFLAGSMASK))
        esperar("FileFlags", f.FileFlags, 0)
        esperar("FileOS", hex(f.FileOS), hex(VOS_NT_WINDOWS32))
        esperar("FileType", f.FileType, VFT_DLL if es_modulo else VFT_APP)
        esperar("FileSubtype", f.FileSubtype, 0)
        esperar("FileDate", (f.FileDateMS, f.FileDateLS), (0, 0))

    tablas, traducciones = [], []
    for info in getattr(pe, "FileInfo", []):
        for bloque in info:
            if texto(bloque.Key) == "StringFileInfo":
                for tabla in bloque.StringTable:
                    tablas.append((texto(tabla.LangID).upper(),
                                   {texto(k): texto(v) for k, v in tabla.entries.items()}))
            elif texto(bloque.Key) == "VarFileInfo":
                for var in bloque.Var:
                    for clave, valor in var.entry.items():
                        traducciones.append((texto(clave), texto(valor)))

    esperar("string tables", [t[0] for t in tablas], ["040904E4"])
    if tablas:
        esperar("strings", tablas[0][1], {
            "CompanyName": compania,
            "FileDescription": producto,
            "FileVersion": version,
            "ProductName": producto,
            "ProductVersion": version,
        })
    esperar("translations", traducciones, [("Translation", "0x0409 0x04e4")])

    return fallos


def main():
    if len(sys.argv) != 7:
        print(__doc__, file=sys.stderr)
        return 2

    modulo, clap, app, compania, producto, version = sys.argv[1:]
    fallos = []
    for nombre, ruta in (("module", modulo), ("CLAP", clap), ("app", app)):
        fallos += [f"{nombre}: {f}" for f in comprobar(ruta, nombre, compania, producto, version)]

    if fallos:
        print("FAILED: " + "; ".join(fallos), file=sys.stderr)
        return 1

    print("module, CLAP and app: exports, imports and version resources as expected")
    return 0


if __name__ == "__main__":
    sys.exit(main())
