-- The Zorvel Birds LV2 instrument's parameters as Ardour 7 sees them, headless (its dummy audio engine).
-- tools/ardour-parameters.sh runs it in stages and checks what it prints:
--   ZB_STAGE=make  creates the session ZB_SESSION (a folder that does not exist yet) with the instrument
--                  on a MIDI track, sets ZB_SET (e.g. "Vocal=0.9 Especie=4", controls by the names Ardour
--                  shows; Lua offers no port symbols) through Ardour's own controls and saves it;
--   ZB_STAGE=load  loads that session, prints what Ardour shows, sets ZB_SET (if any) the same way and
--                  saves it again.
-- Each stage prints Ardour's view of every parameter ("ardour <name> <value> [<choice's name>]") before
-- and after setting, and then the plug-in's own saved state as the session holds it ("state <id>
-- <value>", and "state birdID <id>").
-- Ardour finds the bundle through LV2_PATH.
local dir = assert (os.getenv ("ZB_SESSION"), "set ZB_SESSION")
local stage = assert (os.getenv ("ZB_STAGE"), "set ZB_STAGE to make or load")

AudioEngine:set_backend ("None (Dummy)", "", "")
local processor
if stage == "make" then
	assert (create_session (dir, "parameters", 48000), "create_session failed (does the folder already exist?)")
	local pinfo = ARDOUR.LuaAPI.new_plugin_info ("Zorvel Birds", ARDOUR.PluginType.LV2)
	assert (not pinfo:isnil (), "LV2 plug-in not found: Zorvel Birds")
	local tracks = Session:new_midi_track (ARDOUR.ChanCount (ARDOUR.DataType ("midi"), 1),
	                                       ARDOUR.ChanCount (ARDOUR.DataType ("audio"), 2), true, pinfo, nil, nil, 1,
	                                       "Instrument", ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, true, false)
	processor = tracks:front ():nth_plugin (0)
else
	assert (load_session (dir, "parameters"), "load_session failed")
	processor = Session:route_by_name ("Instrument"):nth_plugin (0)
end
assert (not processor:isnil (), "the instrument is not on its track")
local plugin = processor:to_insert ():plugin (0)
local controls = processor:to_automatable ()

-- The plug-in's control input ports, by name: Ardour's control and its descriptor.
local ports = {}
for i = 0, plugin:parameter_count () - 1 do
	if plugin:parameter_is_control (i) and plugin:parameter_is_input (i) then
		local control = controls:automation_control (Evoral.Parameter (ARDOUR.AutomationType.PluginAutomation, 0, i), false)
		local _, descriptor = plugin:get_parameter_descriptor (i, ARDOUR.ParameterDescriptor ())
		if not control:isnil () and control:name () ~= "hidden" then
			ports[#ports + 1] = { name = control:name (), control = control, descriptor = descriptor[2] }
		end
	end
end

local function show ()
	ARDOUR.LuaAPI.wait_for_process_callback (8, 4000)
	for _, port in ipairs (ports) do
		local value = port.control:get_value ()
		local name = ""
		for label, point in pairs (ARDOUR.LuaAPI.desc_scale_points (port.descriptor)) do
			if point == value then name = " " .. label end
		end
		print (string.format ("ardour %s %.6g%s", port.name, value, name))
	end
end

show ()
for name, value in (os.getenv ("ZB_SET") or ""):gmatch ("(%w+)=([-%d.]+)") do
	local found = false
	for _, port in ipairs (ports) do
		if port.name == name then
			port.control:set_value (tonumber (value), PBD.GroupControlDisposition.NoGroup)
			found = true
		end
	end
	assert (found, "no control named " .. name)
	print ("set " .. name .. " " .. value)
end
show ()
Session:save_state ("", false, false, false, false, false)

-- The plug-in's state as saved with the session: the newest plugins/<id>/state<N>/state.ttl holds it as
-- the framework's base-64 text ("<size>.<characters>", six bits a character, least significant first)
-- of its binary XML wrapper (eight bytes of header, then the XML).
local newest, newestNumber = nil, -1
local listing = io.popen ("ls -1d '" .. dir:gsub ("'", "'\\''") .. "'/plugins/*/state*/state.ttl 2>/dev/null")
for path in listing:lines () do
	local number = tonumber (path:match ("/state(%d+)/state%.ttl$"))
	if number and number > newestNumber then newest, newestNumber = path, number end
end
listing:close ()
assert (newest, "the session saved no plug-in state")
local file = assert (io.open (newest))
local turtle = file:read ("a")
file:close ()
local text = assert (turtle:match ('StateString> "([^"]+)"'), "no state string in " .. newest)
local size, characters = text:match ("^(%d+)%.(.*)$")
local alphabet = ".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+"
local bytes, bits, count = {}, 0, 0
for c in characters:gmatch (".") do
	bits = bits | ((alphabet:find (c, 1, true) - 1) << count)
	count = count + 6
	while count >= 8 do
		bytes[#bytes + 1] = string.char (bits & 0xff)
		bits, count = bits >> 8, count - 8
	end
end
local xml = table.concat (bytes):sub (9, tonumber (size))
print ("state birdID " .. (xml:match ('birdID="([^"]*)"') or "?"))
for id, value in xml:gmatch ('<PARAM id="(%w+)" value="([^"]*)"') do
	print (string.format ("state %s %.6g", id, tonumber (value)))
end
close_session ()
