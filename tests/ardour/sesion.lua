-- One headless Ardour session with a plug-in on a stereo track, run by ardour7-lua on
-- the "None (Dummy)" backend:
--   1. creates a new session with one stereo audio track, saves and closes it;
--   2. adds the input WAV to the session file as a region on that track (ardour7-lua
--      has no import call), then loads the session again;
--   3. inserts the plug-in (LV2 by URI, VST3 by name), prints its parameters and latency;
--   4. rolls the transport over the region and prints the peak levels it metered;
--   5. optionally exports the region's span through the master bus to a float WAV;
--   6. closes the session.
-- Output: one key=value line per result, for tests/ardour/check.sh.
--
-- Usage: ardour7-lua sesion.lua session=DIR input=IN.wav [format=VST3|LV2]
--            [plugin=NAME|URI|none] [export=OUT.wav] [host_controls=NAME,NAME]
--            [set=Name:value,Name:value] [tail=0.25] [roll=1|0]
-- "set" values are what Ardour's control takes: normalised 0..1 for VST3, plain
-- values for LV2. The script raises an error (exit status 1) when a step fails; the
-- verdict on counts, latency and levels is the runner's.

local carpetaScript = debug.getinfo(1, "S").source:match("^@(.*/)") or "./"
local wav = dofile(carpetaScript .. "wav.lua")

local PRESET_EXPORTACION = "81c2c8db-4c24-4633-bd8f-fc168f02aa09" -- export/brasko-wav-float.preset
local NOMBRE_PISTA = "Pista"
local ESPERA_MAXIMA_S = 300   -- a deadline for a loaded machine, not a guess of its speed

local function salida(clave, valor)
    print(clave .. "=" .. tostring(valor))
    io.stdout:flush()
end

local function leerArgumentos()
    local opciones = {
        format = "VST3",
        plugin = "Brasko 808",
        -- Controls the host drives itself, not the plug-in's parameters: VST3's bypass
        -- parameter, and LV2 ports designated lv2:enabled or lv2:freeWheeling (JUCE
        -- names them "Enabled" and "Free Wheeling"; Ardour's own plug-ins "Enable").
        host_controls = "Bypass,Enabled,Enable,Free Wheeling",
        tail = "0.25",
        roll = "1",
        save = "0",
    }
    for i = 1, #arg do
        local clave, valor = arg[i]:match("^([%w_]+)=(.*)$")
        if not clave then
            error("argument is not key=value: " .. arg[i])
        end
        opciones[clave] = valor
    end
    if not opciones.session or not opciones.input then
        error("session=DIR and input=IN.wav are required")
    end
    return opciones
end

local function separarLista(texto)
    local lista = {}
    for elemento in (texto or ""):gmatch("[^,]+") do
        lista[#lista + 1] = elemento
    end
    return lista
end

local function escaparXml(texto)
    return (texto:gsub("&", "&amp;"):gsub("<", "&lt;"):gsub(">", "&gt;"):gsub('"', "&quot;"))
end

-- Replaces the first plain-text occurrence of `buscado`; fails loudly when absent,
-- since a changed session format must not pass unnoticed.
local function reemplazarUnaVez(texto, buscado, nuevo, queEs)
    local desde, hasta = texto:find(buscado, 1, true)
    if not desde then
        error("session file has no " .. queEs .. " to extend (format changed?)")
    end
    return texto:sub(1, desde - 1) .. nuevo .. texto:sub(hasta + 1)
end

-- Ardour 7 stores times as superclock ticks with an "a" (audio time) prefix.
local function tiempoAudio(muestras, tasa)
    local ticks = Temporal.superclock_ticks_per_second()
    return "a" .. math.tointeger(muestras * ticks // tasa)
end

local function copiarArchivo(origen, destino)
    local entrada = assert(io.open(origen, "rb"))
    local datos = entrada:read("a")
    entrada:close()
    local salidaArchivo = assert(io.open(destino, "wb"))
    salidaArchivo:write(datos)
    salidaArchivo:close()
end

-- Copies the WAV into the session's audio folder, as Ardour's own import does, and
-- adds one whole-file region of it at position 0 to the track's playlist, plus the
-- session range around it. (A source that names an absolute path outside the session
-- plays, but Ardour saves it back as a bare file name.)
local function anadirRegion(carpeta, nombreSesion, rutaWav, numCanales, muestras, muestrasRango, tasa)
    local NOMBRE_FUENTE = "entrada.wav"
    copiarArchivo(rutaWav, carpeta .. "/interchange/" .. nombreSesion .. "/audiofiles/" .. NOMBRE_FUENTE)
    local rutaSesion = carpeta .. "/" .. nombreSesion .. ".ardour"
    local f = assert(io.open(rutaSesion, "rb"))
    local xml = f:read("a")
    f:close()

    local contador = tonumber(xml:match('id%-counter="(%d+)"'))
    if not contador then error("session file has no id-counter") end
    local function nuevoId(n) return tostring(contador + n) end
    xml = xml:gsub('id%-counter="%d+"', 'id-counter="' .. (contador + 16) .. '"', 1)

    local idPlaylist
    for cabecera in xml:gmatch("<Route [^>]*>") do
        if cabecera:find('name="' .. NOMBRE_PISTA .. '"', 1, true) then
            idPlaylist = cabecera:match('audio%-playlist="(%d+)"')
        end
    end
    if not idPlaylist then error("track's playlist not found in the session file") end

    local nombreArchivo = escaparXml(NOMBRE_FUENTE)
    local fuentes, atributosFuentes = {}, {}
    for c = 1, numCanales do
        local id = nuevoId(c)
        fuentes[#fuentes + 1] = string.format(
            '    <Source name="%s" type="audio" flags="" id="%s" channel="%d" origin="" gain="1"/>\n',
            nombreArchivo, id, c - 1)
        atributosFuentes[#atributosFuentes + 1] = string.format(
            'source-%d="%s" master-source-%d="%s"', c - 1, id, c - 1, id)
    end
    local largo = tiempoAudio(muestras, tasa) .. "@a0"
    local function region(nombre, id, archivoEntero)
        return string.format(
            '<Region name="%s" muted="0" opaque="1" locked="0" video-locked="0" automatic="%d" '
            .. 'whole-file="%d" import="0" external="0" sync-marked="0" left-of-split="0" '
            .. 'right-of-split="0" hidden="0" position-locked="0" valid-transients="0" start="a0" '
            .. 'length="%s" sync-position="a0" ancestral-start="a0" ancestral-length="a0@a0" '
            .. 'stretch="1" shift="1" layering-index="0" tags="" contents="0" envelope-active="0" '
            .. 'default-fade-in="0" default-fade-out="0" fade-in-active="0" fade-out-active="0" '
            .. 'scale-amplitude="1" id="%s" type="audio" first-edit="nothing" %s channels="%d"/>',
            nombre, archivoEntero and 1 or 0, archivoEntero and 1 or 0, largo, id,
            table.concat(atributosFuentes, " "), numCanales)
    end

    xml = reemplazarUnaVez(xml, "<Sources/>",
        "<Sources>\n" .. table.concat(fuentes) .. "  </Sources>", "empty Sources list")
    xml = reemplazarUnaVez(xml, "<Regions/>",
        "<Regions>\n    " .. region("entrada", nuevoId(10), true) .. "\n  </Regions>",
        "empty Regions list")
    xml = reemplazarUnaVez(xml, "<Locations/>", string.format(
        '<Locations>\n    <Location id="%s" name="session" start="a0" end="%s" '
        .. 'flags="IsSessionRange" locked="0" timestamp="0" cue="0"/>\n  </Locations>',
        nuevoId(12), tiempoAudio(muestrasRango, tasa)), "empty Locations list")

    local desde, hasta = xml:find('<Playlist id="' .. idPlaylist .. '"[^>]*/>')
    if not desde then error("track's playlist is not empty or missing") end
    local cabecera = xml:sub(desde, hasta - 2)
    xml = xml:sub(1, desde - 1) .. cabecera .. ">\n      " .. region("entrada.1", nuevoId(11), false)
        .. "\n    </Playlist>" .. xml:sub(hasta + 1)

    f = assert(io.open(rutaSesion, "wb"))
    f:write(xml)
    f:close()
end

local function esperar(condicion, segundos)
    local limite = ARDOUR.LuaAPI.monotonic_time() + segundos * 1e6
    while not condicion() do
        if ARDOUR.LuaAPI.monotonic_time() > limite then return false end
        sleep(0.02)
    end
    return true
end

local function formatoDb(valor)
    if valor == -math.huge or valor ~= valor then return "-inf" end
    return string.format("%.2f", valor)
end

-- Every automatable control of the insert, in Ardour's order: control ports and,
-- for LV2, patch:writable properties. Controls of the host are named, not counted.
local function informarParametros(proc, nombresDelHost)
    local delHost = {}
    for _, nombre in ipairs(nombresDelHost) do delHost[nombre] = true end
    local automatizable = proc:to_automatable()
    local cuenta, total = 0, 0
    for parametro in automatizable:all_automatable_params():iter() do
        local control = automatizable:automation_control(parametro, false)
        if not control:isnil() then
            local nombre = control:desc().label
            total = total + 1
            if delHost[nombre] then
                salida("host_control", nombre)
            else
                cuenta = cuenta + 1
                salida("param." .. cuenta, nombre)
                salida("param_default." .. cuenta, string.format("%.6g", control:get_value()))
            end
        end
    end
    salida("controls", total)
    salida("params", cuenta)
end

local function fijarParametros(proc, texto)
    local automatizable = proc:to_automatable()
    for asignacion in (texto or ""):gmatch("[^,]+") do
        local nombre, valor = asignacion:match("^(.-):([-%d.eE+]+)$")
        if not nombre then error("set= wants Name:value, got " .. asignacion) end
        local hecho = false
        for parametro in automatizable:all_automatable_params():iter() do
            local control = automatizable:automation_control(parametro, false)
            if not control:isnil() and control:desc().label == nombre then
                control:set_value(tonumber(valor), PBD.GroupControlDisposition.NoGroup)
                salida("set." .. nombre, string.format("%.6g", control:get_value()))
                hecho = true
            end
        end
        if not hecho then error("no control named " .. nombre) end
    end
end

local function medidor(ruta, canal)
    return ruta:peak_meter():meter_level(canal, ARDOUR.MeterType.MeterMaxPeak)
end

-- close_session() hangs or crashes while Lua still holds a route, processor or
-- route list of the session (Ardour 7.3), so every phase below keeps its Ardour
-- objects in locals of its own function and the garbage is collected before closing.
local function cerrarSesion()
    collectgarbage("collect")
    collectgarbage("collect")
    close_session()
end

local function salidasAlMaestro(ruta, maestro)
    local salidas, entradas = ruta:output(), maestro:input()
    local n = salidas:n_ports():n_audio()
    if n ~= entradas:n_ports():n_audio() then return false end
    for c = 0, n - 1 do
        if not salidas:nth(c):connected_to(entradas:nth(c):name()) then return false end
    end
    return true
end

-- A new track is connected to the master bus by another thread, some time after
-- new_audio_track returns; a session saved before that has a track that reaches
-- nothing, and every export of it is silent. Wait for it, connect by hand if late.
local function asegurarConexion(sesion, ruta)
    local maestro = sesion:master_out()
    if esperar(function() return salidasAlMaestro(ruta, maestro) end, 5) then return end
    local salidas, entradas = ruta:output(), maestro:input()
    for c = 0, salidas:n_ports():n_audio() - 1 do
        salidas:nth(c):connect(entradas:nth(c):name())
    end
    if not esperar(function() return salidasAlMaestro(ruta, maestro) end, ESPERA_MAXIMA_S) then
        error("cannot connect the track to the master bus")
    end
end

local function crearSesionVacia(carpeta, nombreSesion, tasa, numCanales)
    local sesion = create_session(carpeta, nombreSesion, tasa)
    if not sesion then error("create_session failed for " .. carpeta) end
    local pistas = sesion:new_audio_track(numCanales, numCanales, nil, 1, NOMBRE_PISTA,
        ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, true, false)
    if pistas:size() ~= 1 then error("new_audio_track failed") end
    asegurarConexion(sesion, pistas:front())
    sesion:save_state("", false, false, false, false, false)
end

local function insertarPlugin(sesion, ruta, opciones)
    local formato = opciones.format:upper()
    local tipo = ARDOUR.PluginType[formato]
    if not tipo then error("unknown format " .. opciones.format) end
    local proc = ARDOUR.LuaAPI.new_plugin(sesion, opciones.plugin, tipo, "")
    if proc:isnil() then error("plug-in not found: " .. opciones.plugin .. " (" .. formato .. ")") end
    if ruta:add_processor_by_index(proc, 0, nil, true) ~= 0 then
        error("the track refused the plug-in")
    end
    local insercion = proc:to_insert()
    salida("format", formato)
    salida("plugin", insercion:plugin(0):name())
    salida("instances", insercion:get_count())
    salida("plugin_inputs", proc:input_streams():n_audio())
    salida("plugin_outputs", proc:output_streams():n_audio())
    informarParametros(proc, separarLista(opciones.host_controls))
    fijarParametros(proc, opciones.set)
    -- A plug-in may announce its latency only after it has processed a block, and a busy
    -- machine runs that block late: wait for the announcement (this plug-in has a latency).
    esperar(function() return insercion:signal_latency() ~= 0 end, ESPERA_MAXIMA_S)
    salida("latency", insercion:signal_latency())
end

local function localizar(sesion, muestra)
    sesion:request_locate(muestra, false, ARDOUR.LocateTransportDisposition.MustStop,
        ARDOUR.TransportRequestSource.TRS_UI)
    if not esperar(function()
            return sesion:transport_sample() == muestra and not sesion:transport_rolling()
        end, ESPERA_MAXIMA_S) then
        error("locate to " .. muestra .. " did not finish")
    end
end

-- Rolls over the region and its tail in real time, metering the track and the master.
local function rodar(sesion, ruta, muestrasRango, numCanales)
    local TRS = ARDOUR.TransportRequestSource.TRS_UI
    localizar(sesion, 0)
    local maestro = sesion:master_out()
    ruta:peak_meter():reset_max()
    maestro:peak_meter():reset_max()
    local xrunsAntes = sesion:get_xrun_count()
    local inicio = ARDOUR.LuaAPI.monotonic_time()
    sesion:request_roll(TRS)
    local llego = esperar(function() return sesion:transport_sample() >= muestrasRango end, ESPERA_MAXIMA_S)
    local rodado = sesion:transport_sample()
    local segundos = (ARDOUR.LuaAPI.monotonic_time() - inicio) / 1e6
    sesion:request_stop(false, false, TRS)
    esperar(function() return not sesion:transport_rolling() end, ESPERA_MAXIMA_S)
    if not llego then error("transport did not reach the end of the region") end
    salida("rolled_samples", rodado)
    salida("roll_seconds", string.format("%.2f", segundos))
    salida("xruns", sesion:get_xrun_count() - xrunsAntes)
    for c = 0, numCanales - 1 do
        salida("track_peak_db." .. (c + 1), formatoDb(medidor(ruta, c)))
    end
    for c = 0, maestro:n_outputs():n_audio() - 1 do
        salida("master_peak_db." .. (c + 1), formatoDb(medidor(maestro, c)))
    end
end

local function exportar(sesion, carpeta, muestrasRango, destino)
    local exportacion = sesion:simple_export()
    if not exportacion:set_preset(PRESET_EXPORTACION) then
        error("export preset " .. PRESET_EXPORTACION .. " not found in the config folder")
    end
    local carpetaExportacion = carpeta .. "/export"
    local nombreExportacion = "exportado"
    exportacion:set_folder(carpetaExportacion)
    exportacion:set_name(nombreExportacion)
    exportacion:set_range(0, muestrasRango)
    local bien = exportacion:run_export()
    local archivo = carpetaExportacion .. "/" .. nombreExportacion .. ".wav"
    if not bien or not ARDOUR.LuaAPI.file_test(archivo, ARDOUR.LuaAPI.FileTest.IsRegular) then
        error("export failed")
    end
    local movido, err = os.rename(archivo, destino)
    if not movido then error("cannot move the export to " .. destino .. ": " .. tostring(err)) end
    salida("export_file", destino)
end

local function probarSesion(carpeta, nombreSesion, opciones, muestrasRango, numCanales)
    local sesion = load_session(carpeta, nombreSesion)
    if not sesion then error("load_session failed after adding the region") end
    salida("sample_rate", sesion:nominal_sample_rate())
    salida("block_size", sesion:get_block_size())

    local ruta = sesion:route_by_name(NOMBRE_PISTA)
    if ruta:isnil() then error("track missing after reload") end
    local pista = ruta:to_track()
    salida("regions", pista:playlist():n_regions())
    salida("track_to_master", salidasAlMaestro(ruta, sesion:master_out()) and 1 or 0)
    pista:monitoring_control():set_value(ARDOUR.MonitorChoice.MonitorDisk, PBD.GroupControlDisposition.NoGroup)

    if opciones.plugin ~= "none" then
        insertarPlugin(sesion, ruta, opciones)
    else
        salida("format", "none")
        salida("params", 0)
        salida("latency", 0)
    end
    if opciones.plugin ~= "none" then
        -- The session takes a plug-in's latency into the track's on a thread of its own: a
        -- busy machine shows the track without it for a moment. Wait for it.
        esperar(function() return ruta:signal_latency() ~= 0 end, ESPERA_MAXIMA_S)
    end
    salida("route_latency", ruta:signal_latency())

    if opciones.roll ~= "0" then
        rodar(sesion, ruta, muestrasRango, numCanales)
        if opciones.plugin ~= "none" then
            salida("latency_after_roll", ruta:nth_plugin(0):to_insert():signal_latency())
        end
    end

    if opciones.save == "1" then
        sesion:save_state("", false, false, false, false, false)
        salida("saved", carpeta .. "/" .. nombreSesion .. ".ardour")
    end

    if opciones.export then
        exportar(sesion, carpeta, muestrasRango, opciones.export)
    end
end

-------------------------------------------------------------------------------

local function principal()
    local opciones = leerArgumentos()
    local entrada = assert(wav.leer(opciones.input))
    local tasa = entrada.tasa
    local numCanales = #entrada.canales
    local numMuestras = entrada.muestras
    entrada = nil
    local muestrasRango = numMuestras + math.floor(tonumber(opciones.tail) * tasa + 0.5)
    local carpeta = opciones.session:gsub("/+$", "")
    local nombreSesion = carpeta:match("([^/]+)$")

    salida("input_samples", numMuestras)
    salida("input_channels", numCanales)

    -- "Silence" is the dummy backend's default device; naming it keeps its capture
    -- ports from ever carrying one of its test signals into the track.
    if not AudioEngine:set_backend("None (Dummy)", "", "") then
        error("no \"None (Dummy)\" backend")
    end
    AudioEngine:set_device_name("Silence")
    salida("backend", AudioEngine:current_backend_name())

    crearSesionVacia(carpeta, nombreSesion, tasa, numCanales)
    cerrarSesion()

    anadirRegion(carpeta, nombreSesion, opciones.input, numCanales, numMuestras, muestrasRango, tasa)

    probarSesion(carpeta, nombreSesion, opciones, muestrasRango, numCanales)
    cerrarSesion()
    salida("closed", 1)
end

-- On a failure the objects of the failed phase must be collected too, before
-- ardour7-lua closes the session that is still open.
local bien, problema = pcall(principal)
if not bien then
    salida("error", tostring(problema):gsub("\n", " "))
    collectgarbage("collect")
    collectgarbage("collect")
    error(problema, 0)
end
