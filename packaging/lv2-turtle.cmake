# Run after the framework has written the LV2 bundle's Turtle (cmake -P, with BUNDLE set,
# and UNIDADES naming the file brasko_lv2_units wrote from the parameter table):
# what the framework's generator leaves out or gets wrong for this plug-in.
#  - The parameters' units, as the VST3 shows them: LV2 hosts read them from units:unit.
#  - An empty maker e-mail comes out as "foaf:mbox <>", which readers resolve to the
#    Turtle file itself and show as the maker's address: the empty entry is dropped.
#  - The plug-in's class, so hosts that sort by class file it under distortion.
#  - A description of what it does instead of its name again.
#  - The framework turns the one program into a preset whose label is the program's
#    name, which is empty: hosts list a blank preset that changes nothing. It is dropped.
# Idempotent: running it twice changes nothing more.

set(clase "\ta lv2:Plugin , lv2:DistortionPlugin ;\n")
string(CONCAT descripcion
    "\tdoap:description \"Saturación para 808, bombos y bajos: una curva que pasa de suave a cálida y asimétrica y al recorte duro, a cuatro veces la frecuencia del anfitrión entre filtros de fase lineal, con mezcla en paralelo alineada, compensación de volumen y techo de 0 dBFS.\" ,\n"
    "\t\t\"Saturation for 808s, kicks and bass: a curve that moves from soft through warm and asymmetric to a hard clip, at four times the host rate between linear-phase filters, with a latency-aligned parallel blend, loudness compensation and a 0 dBFS ceiling.\"@en ;\n")

set(manifiesto "${BUNDLE}/manifest.ttl")
file(READ "${manifiesto}" turtle)
string(REPLACE "\ta lv2:Plugin ;\n\tlv2:binary" "${clase}\tlv2:binary" turtle "${turtle}")
string(REGEX REPLACE "<[^>\n]*:preset[0-9]+>\n\ta pset:Preset ;\n\tlv2:appliesTo <[^>\n]*> ;\n\trdfs:label \"\" ;\n\tstate:state [^\n]*\n\n?"
       "" turtle "${turtle}")
file(WRITE "${manifiesto}" "${turtle}")

set(dsp "${BUNDLE}/dsp.ttl")
file(READ "${dsp}" turtle)

string(REPLACE "\t\tfoaf:mbox <> ;\n" "" turtle "${turtle}")
string(REPLACE "\ta lv2:Plugin ;\n\tdoap:name" "${clase}\tdoap:name" turtle "${turtle}")
string(REGEX REPLACE "\tdoap:description \"[^\"\n]*\" ;\n" "${descripcion}" turtle "${turtle}")

include("${UNIDADES}")
foreach(par ${unidades})
    string(REPLACE ":" ";" par "${par}")
    list(GET par 0 id)
    list(GET par 1 unidad)
    set(cabecera "plug:${id}\n\ta lv2:Parameter ;\n")
    string(FIND "${turtle}" "${cabecera}\tunits:unit" yaEsta)
    if(yaEsta EQUAL -1)
        string(REPLACE "${cabecera}" "${cabecera}\tunits:unit units:${unidad} ;\n" turtle "${turtle}")
    endif()
endforeach()

file(WRITE "${dsp}" "${turtle}")
