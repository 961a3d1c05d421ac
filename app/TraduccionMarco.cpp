#include "app/TraduccionMarco.h"

// The framework's English, word for word as its sources write it, with our Spanish. Only
// texts a user of this app can meet: what the framework builds without translating it
// (the buffer sizes, the file list's dates) is put right where the app shows it.
void traducirTextosDelMarco()
{
    static const char* const traduccion =
        "language: Spanish\n"
        "countries: es\n"
        // The audio settings (the framework's device selector).
        "\"Audio device type:\" = \"Tipo de dispositivo:\"\n"
        "\"Device:\" = \"Dispositivo:\"\n"
        "\"Output:\" = \"Salida:\"\n"
        "\"Input:\" = \"Entrada:\"\n"
        "\"Test\" = \"Probar\"\n"
        "\"Plays a test tone\" = \"Toca un tono de prueba\"\n"
        "\"Active output channels:\" = \"Canales de salida:\"\n"
        "\"Active input channels:\" = \"Canales de entrada:\"\n"
        "\"(no audio output channels found)\" = \"(sin canales de salida)\"\n"
        "\"(no audio input channels found)\" = \"(sin canales de entrada)\"\n"
        "\"Sample rate:\" = \"Frecuencia de muestreo:\"\n"
        "\"Audio buffer size:\" = \"Tama\xc3\xb1o del b\xc3\xba" "fer:\"\n"
        "\"Control Panel\" = \"Panel de control\"\n"
        "\"Opens the device's own control panel\" = \"Abre el panel de control del dispositivo\"\n"
        "\"Reset Device\" = \"Reiniciar el dispositivo\"\n"
        "\"Resets the audio interface - sometimes needed after changing a device's properties in its custom control panel\""
            " = \"Reinicia la interfaz de audio: a veces hace falta tras cambiarla en su propio panel de control\"\n"
        "\"Show advanced settings...\" = \"M\xc3\xa1s ajustes...\"\n"
        "\"none\" = \"ninguno\"\n"
        "\"(no choices)\" = \"(sin opciones)\"\n"
        "\"Error when trying to open audio device!\" = \"No se pudo abrir el dispositivo de audio.\"\n"
        // The state files' dialogs: the browser, its buttons, its questions.
        "\"file:\" = \"archivo:\"\n"
        "\"Save\" = \"Guardar\"\n"
        "\"Open\" = \"Abrir\"\n"
        "\"Cancel\" = \"Cancelar\"\n"
        "\"OK\" = \"Aceptar\"\n"
        "\"New Folder\" = \"Nueva carpeta\"\n"
        "\"Please enter the name for the folder\" = \"Escribe el nombre de la carpeta\"\n"
        "\"Create Folder\" = \"Crear la carpeta\"\n"
        "\"Couldn't create the folder!\" = \"No se pudo crear la carpeta.\"\n"
        "\"Go up to parent directory\" = \"Subir a la carpeta superior\"\n"
        "\"Home folder\" = \"Carpeta personal\"\n"
        "\"Documents\" = \"Documentos\"\n"
        "\"Music\" = \"M\xc3\xbasica\"\n"
        "\"Pictures\" = \"Im\xc3\xa1genes\"\n"
        "\"Desktop\" = \"Escritorio\"\n"
        "\"Hard Drive\" = \"Disco duro\"\n"
        "\"CD/DVD drive\" = \"unidad de CD/DVD\"\n"
        "\"File already exists\" = \"El archivo ya existe\"\n"
        "\"There's already a file called: FLNM\" = \"Ya hay un archivo llamado: FLNM\"\n"
        "\"Are you sure you want to overwrite it?\" = \"\xc2\xbfQuieres reemplazarlo?\"\n"
        "\"Overwrite\" = \"Reemplazar\"\n"
        // The framework's own state dialogs and their errors, should any path reach them.
        "\"Save current state\" = \"Guardar el estado\"\n"
        "\"Load a saved state\" = \"Cargar un estado guardado\"\n"
        "\"Error whilst saving\" = \"Error al guardar\"\n"
        "\"Error whilst loading\" = \"Error al cargar\"\n"
        "\"Couldn't write to the specified file!\" = \"No se pudo escribir el archivo.\"\n"
        "\"Couldn't read from the specified file!\" = \"No se pudo leer el archivo.\"\n"
        // Months, as the file list dates its files (Spanish abbreviations, lower case).
        "\"Jan\" = \"ene\"\n"
        "\"Feb\" = \"feb\"\n"
        "\"Mar\" = \"mar\"\n"
        "\"Apr\" = \"abr\"\n"
        "\"May\" = \"may\"\n"
        "\"Jun\" = \"jun\"\n"
        "\"Jul\" = \"jul\"\n"
        "\"Aug\" = \"ago\"\n"
        "\"Sep\" = \"sept\"\n"
        "\"Oct\" = \"oct\"\n"
        "\"Nov\" = \"nov\"\n"
        "\"Dec\" = \"dic\"\n";

    juce::LocalisedStrings::setCurrentMappings (new juce::LocalisedStrings (juce::String::fromUTF8 (traduccion), false));
}
