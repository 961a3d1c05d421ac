# Run at build time (cmake -P, with NAMES, the file of preset names the preset step wrote,
# PRESETS, its folder of .vstpreset files, and OUT): the installer's two macros for the
# presets, one that installs each file and one that removes exactly those files, then the
# folders if they are left empty. The names come from the preset table, so the installer
# never lists them by hand.
file(STRINGS "${NAMES}" nombres ENCODING UTF-8)
set(instalar "!macro BRASKO_INSTALAR_PRESETS\n    SetOutPath \"\${PRESETS_FOLDER}\"\n")
set(quitar "!macro BRASKO_QUITAR_PRESETS\n")
foreach(nombre ${nombres})
    string(APPEND instalar "    File \"${PRESETS}/${nombre}.vstpreset\"\n")
    string(APPEND quitar "    Delete \"\${PRESETS_FOLDER}\\${nombre}.vstpreset\"\n")
endforeach()
string(APPEND instalar "!macroend\n")
string(APPEND quitar "    RMDir \"\${PRESETS_FOLDER}\"\n    RMDir \"\${PRESETS_ROOT}\\\${COMPANY}\"\n"
                     "    RMDir \"\${PRESETS_ROOT}\"\n!macroend\n")
file(WRITE "${OUT}" "${instalar}${quitar}")
