-- A session of one release, made once with that release's plug-in and reopened by every later build
-- (Ardour 7 headless: ardour7-lua, Dummy backend). FORMAT is lv2 or vst3.
--   make FORMAT SESSION_DIR EXPORT_DIR   : a 48 kHz session "lumbra": a track "Strip" fed by Ardour's
--                                          SinGen (1 kHz, -18 dBFS) into VelbriLabs Lumbra, Dynamics
--                                          at 40 % and Space B at 30 %, the Output trim automated
--                                          from 0 dB at the start to -24 dB at 2 s (state Play);
--                                          exported as "made", saved
--   reopen FORMAT SESSION_DIR EXPORT_DIR : the saved session loaded as it is; what it holds printed,
--                                          its first 2 s exported as "reopened", then the transport
--                                          put at 2 s and the automated parameters read back
-- Printed lines: "module PATH" (the plug-in Ardour loaded), "param N LABEL = VALUE" (every control
-- input as Ardour reads it from the plug-in), "automated LABEL STATE POINTS START END" (every
-- parameter with automation), "at-end LABEL = VALUE" (the automated parameters once the transport
-- stands at the end). VST3 values are the host's normalised ones, LV2 values the ports' own units.
local mode, format, dir, out = arg[1], arg[2], arg[3], arg[4]
local name, length = "lumbra", 96000

local function plugin_kind ()
	if format == "lv2" then return ARDOUR.PluginType.LV2, "https://velbrilabs.com/plugins/lumbra" end
	if format == "vst3" then return ARDOUR.PluginType.VST3, "VelbriLabs Lumbra" end
	error ("unknown format " .. tostring (format))
end

-- 1.0.0's ranges of the parameters set here: VST3 hosts automate the normalised value, linear over them.
local ranges = { ["Output"] = { -60, 24 }, ["Dynamics"] = { 0, 100 }, ["Space B"] = { 0, 100 } }
local function host_value (label, natural)
	if format == "lv2" then return natural end
	local r = ranges[label]
	return (natural - r[1]) / (r[2] - r[1])
end

local function strip_plugin (session)
	local track = session:route_by_name ("Strip")
	assert (not track:isnil (), "no track named Strip")
	for i = 0, 8 do
		local proc = track:nth_plugin (i)
		if proc:isnil () then break end
		if proc:display_name () == "VelbriLabs Lumbra" then return proc end
	end
	error ("VelbriLabs Lumbra is not on the track")
end

-- Every control input the user sees: { n = Ardour's parameter number, port = the plug-in's id, label }.
local function parameters (proc)
	local plug = proc:to_insert ():plugin (0)
	local list, n = {}, 0
	for port = 0, plug:parameter_count () - 1 do
		if plug:parameter_is_control (port) then
			local label = plug:parameter_label (port)
			if plug:parameter_is_input (port) and label ~= "hidden" and label:sub (1, 1) ~= "#" then
				table.insert (list, { n = n, port = port, label = label })
			end
			n = n + 1
		end
	end
	return list
end

local function find (proc, label)
	for _, p in ipairs (parameters (proc)) do
		if p.label == label then return p end
	end
	error ("no parameter " .. label)
end

local function control (proc, p)
	return proc:to_automatable ():automation_control (Evoral.Parameter (ARDOUR.AutomationType.PluginAutomation, 0, p.port), false)
end

local function export (session, file)
	local e = session:simple_export ()
	e:set_preset ("75969a1c-3133-4694-864b-a1fa50e43348") -- "WAV @ session-rate": 16 bit, not normalised
	e:set_folder (out)
	e:set_name (file)
	e:set_range (0, length)
	assert (e:run_export (), "export " .. file .. " failed")
	print ("exported " .. file)
end

local states = { [0] = "Off", [1] = "Write", [2] = "Touch", [4] = "Play", [8] = "Latch" }
local function automated (proc)
	local list = {}
	for _, p in ipairs (parameters (proc)) do
		local ac = control (proc, p)
		local al, cl = ARDOUR.LuaAPI.plugin_automation (proc, p.n)
		if not ac:isnil () and not al:isnil () and al:size () > 0 then
			table.insert (list, p)
			print (string.format ("automated %s %s %d %.6g %.6g", p.label, states[ac:automation_state ()] or "?", al:size (),
			                      cl:eval (Temporal.timepos_t (0)), cl:eval (Temporal.timepos_t (length))))
		end
	end
	return list
end

local function report (session, proc)
	print ("module " .. proc:to_insert ():plugin (0):get_info ().path)
	for _, p in ipairs (parameters (proc)) do
		print (string.format ("param %d %s = %.6g", p.n, p.label, ARDOUR.LuaAPI.get_processor_param (proc, p.n)))
	end
	return automated (proc)
end

if mode == "make" then
	local kind, id = plugin_kind ()
	local session = create_session (dir, name, 48000)
	assert (session, "no session")
	local track = session:new_audio_track (2, 2, nil, 1, "Strip", ARDOUR.PresentationInfo.max_order,
	                                       ARDOUR.TrackMode.Normal, true, false):front ()
	local plugin = ARDOUR.LuaAPI.new_plugin (session, id, kind, "")
	assert (not plugin:isnil (), "Ardour does not find " .. id)
	track:add_processor_by_index (plugin, 0, nil, true)
	-- The sine generator goes in front of it (it replaces whatever reaches it).
	track:add_processor_by_index (ARDOUR.LuaAPI.new_luaproc (session, "SinGen"), 0, nil, true)

	for _, s in ipairs ({ { "Dynamics", 40 }, { "Space B", 30 } }) do
		assert (ARDOUR.LuaAPI.set_processor_param (plugin, find (plugin, s[1]).n, host_value (s[1], s[2])), "cannot set " .. s[1])
	end
	local output = find (plugin, "Output")
	local al, cl = ARDOUR.LuaAPI.plugin_automation (plugin, output.n)
	cl:add (Temporal.timepos_t (0), host_value ("Output", 0), false, false)
	cl:add (Temporal.timepos_t (length), host_value ("Output", -24), false, false)
	control (plugin, output):set_automation_state (ARDOUR.AutoState.Play)

	export (session, "made")
	report (session, plugin)
	session:save_state ("", false, false, false, false, false)
	close_session ()
elseif mode == "reopen" then
	local session = load_session (dir, name)
	assert (session, "the saved session does not load")
	local proc = strip_plugin (session)
	local list = report (session, proc)
	export (session, "reopened")

	-- Stopped at the end, Ardour hands each automated parameter its value there.
	session:request_locate (length, false, ARDOUR.LocateTransportDisposition.MustStop, ARDOUR.TransportRequestSource.TRS_UI)
	for _ = 1, 100 do
		if session:transport_sample () == length then break end
		ARDOUR.LuaAPI.usleep (20000)
	end
	assert (session:transport_sample () == length, "the transport did not move to the end")
	ARDOUR.LuaAPI.usleep (100000)
	for _, p in ipairs (list) do
		print (string.format ("at-end %s = %.6g", p.label, ARDOUR.LuaAPI.get_processor_param (proc, p.n)))
	end
	close_session ()
else
	error ("usage: release-session.lua make|reopen lv2|vst3 SESSION_DIR EXPORT_DIR")
end
print ("done")
