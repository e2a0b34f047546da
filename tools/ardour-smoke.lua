-- Plays one note through a VST3 or LV2 instrument in Ardour 7, headless, and records the result.
-- Usage (Debian bookworm: apt-get install ardour; tools/ardour-smoke.sh runs it and measures the take):
--   ZB_SESSION="$(mktemp -u)" ZB_PLUGIN="Zorvel Birds" ZB_NOTE=60 ardour7-lua tools/ardour-smoke.lua
-- ZB_PRESET="<label>" loads that preset of the plug-in first.
-- ZB_TYPE=LV2 looks the plug-in up among LV2 plug-ins (found through LV2_PATH, by default ~/.lv2 among others);
-- the default is VST3.
-- Ardour only sees a VST3 bundle after its scanner has indexed it (once per change of the bundle):
--   LD_LIBRARY_PATH=/usr/lib/ardour7 /usr/lib/ardour7/ardour-vst3-scanner ~/.vst3/"Zorvel Birds.vst3"
-- The folder ZB_SESSION must not exist yet. The take lands as WAV files under
-- $ZB_SESSION/interchange/*/audiofiles/ (measure it with: sox FILE -n stat).
local dir = os.getenv ("ZB_SESSION")
assert (dir, "set ZB_SESSION to a folder that does not exist yet")
local name = os.getenv ("ZB_PLUGIN") or "Zorvel Birds"
local note = tonumber (os.getenv ("ZB_NOTE") or "60")

AudioEngine:set_backend ("None (Dummy)", "", "")
local s = create_session (dir, "smoke", 48000)
assert (s, "create_session failed (does the folder already exist?)")

local kind = os.getenv ("ZB_TYPE") or "VST3"
local ptype = (kind == "LV2") and ARDOUR.PluginType.LV2 or ARDOUR.PluginType.VST3
local pinfo = ARDOUR.LuaAPI.new_plugin_info (name, ptype)
assert (not pinfo:isnil (), kind .. " plug-in not found: " .. name)
local tl = Session:new_midi_track (ARDOUR.ChanCount (ARDOUR.DataType ("midi"), 1), ARDOUR.ChanCount (ARDOUR.DataType ("audio"), 2),
                                   true, pinfo, nil, nil, 1, "Instrument", ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, true, false)
local t = tl:front ()
local p = t:nth_plugin (0)
assert (not p:isnil (), "instrument not instantiated")
local plug = p:to_insert ():plugin (0)
print ("plugin:", plug:name (), "maker:", plug:maker (), "parameters:", plug:parameter_count ())
-- ZB_PRESET names a preset of the plug-in (as Ardour's preset box lists it) to load before playing.
local preset = os.getenv ("ZB_PRESET")
if preset then
	local record = plug:preset_by_label (preset)
	assert (record and record.valid, "no preset: " .. preset)
	assert (plug:load_preset (record), "the preset did not load: " .. preset)
	print ("preset:", record.label)
end

t:monitoring_control ():set_value (ARDOUR.MonitorChoice.MonitorInput, PBD.GroupControlDisposition.NoGroup)
local mt = t:to_track ():to_midi_track ()
local parser = ARDOUR.RawMidiParser ()
local function send (bytes)
	for _, b in ipairs (bytes) do
		if parser:process_byte (b) then
			mt:write_immediate_event (Evoral.EventType.MIDI_EVENT, parser:buffer_size (), parser:midi_buffer ())
		end
	end
end

local at = Session:new_audio_track (2, 2, nil, 1, "Capture", ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, false):front ()
at:input ():disconnect_all (nil)
at:input ():audio (0):connect (t:output ():audio (0):name ())
at:input ():audio (1):connect (t:output ():audio (1):name ())
at:rec_enable_control ():set_value (1, PBD.GroupControlDisposition.NoGroup)
Session:maybe_enable_record (false)
Session:request_roll (ARDOUR.TransportRequestSource.TRS_UI)
ARDOUR.LuaAPI.usleep (500000)
send ({0x90, note, 100})
ARDOUR.LuaAPI.usleep (1500000)
send ({0x80, note, 0})
ARDOUR.LuaAPI.usleep (1000000)
Session:request_stop (false, false, ARDOUR.TransportRequestSource.TRS_UI)
ARDOUR.LuaAPI.usleep (500000)
Session:disable_record (false, false)
Session:save_state ("", false, false, false, false, false)
close_session ()
print ("recorded under " .. dir .. "/interchange")
