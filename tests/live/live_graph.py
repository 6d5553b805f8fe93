#!/usr/bin/env python3
"""The strip in a live JACK graph, next to the same graph with a plain pass-through client.

Three graphs run side by side, each on its own JACK server with the dummy driver (no sound card),
48 kHz, 1024-frame periods (21 ms; at shorter ones a shared two-core machine makes the dummy driver report xruns of its own that swamp any comparison): a noise source and listener (lumbra-jack-probe) feeding

  - a pass-through client (lumbra-jack-probe thru), the baseline,
  - the LV2 plug-in in jalv, its control ports moved through jalv's console every half second,
  - the standalone app on JACK (under Xvfb, with its own HOME holding its audio settings and a
    state with every stage engaged),

for SECONDS each (30 by default), counted from SETTLE seconds after the probe first connects (a
client's own start-up, the app opening its window, is not what is compared). Passes when no client
crashed, every graph played the whole time, the strip's output never held a non-finite sample and
was not silent, and the xruns the server reported with the plug-in or the app are no more than with
the pass-through client. The dummy driver reports xruns of its own on a busy machine, and a shared
virtual machine now and then stalls as a whole: every graph then reports xruns at the same moment,
one notification or several (one for each client caught unfinished). So what is compared is
stalls, the xruns of one moment counted once, and a stall another graph reported at the same moment
is the machine's, not the client's. Every process it starts is stopped at the end, also on failure.

  live_graph.py PROBE LV2_BUNDLE APP [SECONDS]
"""

import os
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

PLUGIN_URI = "https://velbrilabs.com/plugins/lumbra"
RATE, PERIOD = 48000, 1024
SETTLE = 3.0  # seconds each graph runs connected before the probe listens
SAME_STALL = 0.1  # seconds: notifications this close together are one stall
SAME_MOMENT = 0.5  # seconds: stalls of two graphs this close together are one stall of the machine
# A graph alone also stalls now and then with nothing but pass-through clients in it (3 graphs of
# 30 in ten runs of 30 s on the shared two-core machine, JACK's threads at real-time priority, so
# two tries of ten failed the comparison with no plug-in at all): a plug-in graph that stalls by
# itself more often than the baseline stalls at all plays all three graphs again, and only a third
# such result fails. A client that really misses its deadlines does so in every try; a crash or a
# bad sample fails at once.
TRIES = 3
APP_CLIENT = "VelbriLabs Lumbra"

# Every stage engaged at moderate settings, as the benchmarks' typical strip.
TYPICAL = {
    "lowGain": 3, "highGain": 2, "compAmount": 40, "spaceAMix": 25, "spaceAType": 1, "spaceAPreDelay": 20,
    "spaceBMix": 15, "spaceBPreDelay": 8, "echoMix": 20, "echoDivision": 1, "echoFeedback": 35,
}

# What jalv's console moves while the noise plays: continuous controls, switches, characters, types
# and the oversampling, each in turn.
MOVES = [
    ("spaceAMix", 60), ("lowGain", -6), ("compAmount", 90), ("spaceAType", 2), ("echoDivision", 3),
    ("compOversample", 2), ("compMode", 1), ("highMode", 2), ("echoFeedback", 80), ("spaceBType", 2),
    ("spaceAPreDelaySync", 1), ("inputTrim", 6), ("bypass", 1), ("bypass", 0), ("compOversample", 1),
    ("spaceAEnabled", 0), ("echoEnabled", 0), ("blend", 40), ("spaceAEnabled", 1), ("echoEnabled", 1),
    ("spaceAMix", 25), ("lowGain", 3), ("compAmount", 40), ("spaceAType", 1), ("echoDivision", 1),
    ("compOversample", 0), ("compMode", 0), ("highMode", 0), ("echoFeedback", 35), ("spaceBType", 0),
    ("spaceAPreDelaySync", 0), ("inputTrim", 0), ("blend", 100),
]


class Graph:
    """One JACK server, its probe and the client under test."""

    def __init__(self, kind, seconds, work):
        self.kind, self.seconds = kind, seconds
        # One name per graph, the same every run: a server that did not end cleanly leaves its entry
        # in JACK's table of servers (eight at most), and only a server of the same name takes it back.
        self.server = f"lumbra-live-{kind}"
        self.env = dict(os.environ, JACK_DEFAULT_SERVER=self.server, JACK_NO_START_SERVER="1")
        self.log = open(os.path.join(work, f"{kind}.log"), "w+")
        self.processes = []
        self.result, self.error = None, None

    def start(self, command, **options):
        options.setdefault("stdout", self.log)
        process = subprocess.Popen(command, env=options.pop("env", self.env), stderr=self.log,
                                   start_new_session=True, **options)
        self.processes.append(process)
        return process

    def start_server(self):
        self.jackd = self.start(["jackd", "-n", self.server, "-d", "dummy", "-r", str(RATE), "-p", str(PERIOD),
                                 "-C", "2", "-P", "2"])
        deadline = time.time() + 15
        while time.time() < deadline:
            if self.jackd.poll() is not None:
                raise RuntimeError(f"{self.kind}: jackd ended at start")
            if subprocess.run(["jack_lsp"], env=self.env, stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL).returncode == 0:
                return
            time.sleep(0.2)
        raise RuntimeError(f"{self.kind}: jackd did not come up")

    def stop(self):
        # The clients first, then the server (so it closes its entry cleanly); each by its own
        # process group, killed if it has not ended after 5 s.
        clients = [process for process in self.processes if process is not getattr(self, "jackd", None)]
        for group in (clients, [self.jackd] if hasattr(self, "jackd") else []):
            for process in group:
                if process.poll() is None:
                    try:
                        os.killpg(process.pid, signal.SIGTERM)
                    except ProcessLookupError:
                        pass
            for process in group:
                try:
                    process.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    os.killpg(process.pid, signal.SIGKILL)
                    process.wait()

    def log_text(self):
        self.log.flush()
        self.log.seek(0)
        return self.log.read()


def juce_base64(data):
    """A MemoryBlock's text form as JUCE writes it: the size, a dot, 6-bit groups little-endian."""
    table = ".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+"
    bits = int.from_bytes(data, "little")
    return f"{len(data)}." + "".join(table[(bits >> (6 * i)) & 63] for i in range((len(data) * 8 + 5) // 6))


def app_settings(source_client):
    """The app's settings file: JACK with the probe as its device, input not muted, typical state."""
    params = "".join(f'<PARAM id="{key}" value="{value}"/>' for key, value in TYPICAL.items())
    for switch in ("lowEnabled", "highEnabled", "compEnabled", "spaceAEnabled", "spaceBEnabled", "echoEnabled"):
        params += f'<PARAM id="{switch}" value="1"/>'
    xml = f'<?xml version="1.0" encoding="UTF-8"?>\n<PARAMETERS>{params}</PARAMETERS>'.encode() + b"\0"
    state = (0x21324356).to_bytes(4, "little") + (len(xml) - 1).to_bytes(4, "little") + xml
    setup = (f'<DEVICESETUP deviceType="JACK" audioOutputDeviceName="{source_client}" '
             f'audioInputDeviceName="{source_client}" audioDeviceRate="{RATE}" audioDeviceBufferSize="{PERIOD}"/>')
    return ('<?xml version="1.0" encoding="UTF-8"?>\n<PROPERTIES>\n'
            '  <VALUE name="shouldMuteInput" val="0"/>\n'
            f'  <VALUE name="audioSetup">{setup}</VALUE>\n'
            f'  <VALUE name="filterState" val="{juce_base64(state)}"/>\n'
            '</PROPERTIES>\n')


def run_graph(graph, probe, lv2_bundle, app, work):
    try:
        graph.start_server()
        source = f"lumbra-source-{graph.kind}"

        if graph.kind == "thru":
            target = "lumbra-thru"
            graph.start([probe, "thru", target])
        elif graph.kind == "lv2":
            target = "lumbra-jalv"
            env = dict(graph.env, LV2_PATH=os.path.dirname(os.path.abspath(lv2_bundle)))
            settings = [argument for key, value in TYPICAL.items() for argument in ("-c", f"{key}={value}")]
            jalv = graph.start(["jalv", "-x", "-n", target, *settings, PLUGIN_URI], env=env, stdin=subprocess.PIPE)
            threading.Thread(target=move_controls, args=(jalv, graph.seconds + SETTLE + 10), daemon=True).start()
        else:
            target = APP_CLIENT

        probe_process = graph.start([probe, "source", source, target, str(graph.seconds), str(SETTLE)], stdout=subprocess.PIPE,
                                    text=True)
        if graph.kind == "app":
            home = os.path.join(work, "home")
            os.makedirs(os.path.join(home, ".config"), exist_ok=True)
            with open(os.path.join(home, ".config", "VelbriLabs Lumbra.settings"), "w") as settings_file:
                settings_file.write(app_settings(source))
            time.sleep(0.5)  # the probe's ports exist before the app opens them as its device
            atoms = "for atom in WM_PROTOCOLS WM_DELETE_WINDOW _NET_WM_PING WM_STATE _MOTIF_WM_HINTS; do " \
                    "xprop -root -f $atom 32a -set $atom $atom; done; exec \"$0\""
            # -noreset: the server would otherwise reset (refusing connections) as each xprop leaves.
            graph.start(["xvfb-run", "-a", "-s", "-screen 0 1400x900x24 -noreset", "sh", "-c", atoms, app],
                        env=dict(graph.env, HOME=home))

        output, _ = probe_process.communicate(timeout=graph.seconds + SETTLE + 40)
        for process in graph.processes:
            if process is not probe_process and process is not graph.jackd and process.poll() is not None:
                graph.error = f"{graph.kind}: a client ended while playing (exit {process.returncode})"
        if probe_process.returncode != 0:
            graph.error = graph.error or f"{graph.kind}: the probe failed (exit {probe_process.returncode})"
        graph.result = dict(item.split("=") for item in output.split()) if output.strip() else None
        if graph.result is None:
            graph.error = graph.error or f"{graph.kind}: no result from the probe"
    except Exception as failure:  # reported with the graph's log below
        graph.error = f"{graph.kind}: {failure}"
    finally:
        graph.stop()


def move_controls(jalv, seconds):
    """A control a half second, through jalv's console, for as long as the graph plays."""
    end = time.time() + seconds
    index = 0
    while time.time() < end and jalv.poll() is None:
        symbol, value = MOVES[index % len(MOVES)]
        try:
            jalv.stdin.write(f"{symbol} = {value}\n".encode())
            jalv.stdin.flush()
        except (BrokenPipeError, ValueError):
            return
        index += 1
        time.sleep(0.5)


def stalls(result):
    """The moments a graph's server reported xruns, the notifications of one stall counted once."""
    times = sorted(float(t) for t in result["xruntimes"].split(",")) if result["xruntimes"] != "-" else []
    moments = []
    for time_reported in times:
        if not moments or time_reported - moments[-1][-1] > SAME_STALL:
            moments.append([time_reported])
        else:
            moments[-1].append(time_reported)
    return [moment[0] for moment in moments]


def own_stalls(graph, others):
    """A graph's stalls that no other graph reported at the same moment."""
    elsewhere = [moment for other in others if other.result for moment in stalls(other.result)]
    return [moment for moment in stalls(graph.result) if all(abs(moment - seen) > SAME_MOMENT for seen in elsewhere)]


def play(probe, lv2_bundle, app, seconds):
    """The three graphs side by side, each stopped at the end; their logs in a folder of their own."""
    work = tempfile.mkdtemp(prefix="lumbra-live-")
    graphs = [Graph(kind, seconds, work) for kind in ("thru", "lv2", "app")]
    threads = [threading.Thread(target=run_graph, args=(graph, probe, lv2_bundle, app, work)) for graph in graphs]
    try:
        for thread in threads:
            thread.start()
        for thread in threads:
            thread.join()
    finally:
        for graph in graphs:
            graph.stop()
    return graphs, work


def faults(graphs, seconds):
    """What went wrong for good (a crash, a short or silent or non-finite output), and the graphs
    that stalled by themselves more often than the pass-through one stalled at all."""
    broken = [graph.error for graph in graphs if graph.error]
    stalled = []
    baseline = graphs[0].result
    for graph in graphs:
        print(f"{graph.kind:5s}: {graph.result}")
        if graph.result:
            print(f"{'':7s}stalls {len(stalls(graph.result))}, "
                  f"of them no other graph's {len(own_stalls(graph, [o for o in graphs if o is not graph]))}")
    for graph in graphs[1:]:
        if graph.result is None or baseline is None:
            continue
        seconds_heard = int(graph.result["frames"]) / RATE
        if seconds_heard < seconds:
            broken.append(f"{graph.kind}: played {seconds_heard:.1f} s only")
        if int(graph.result["nonfinite"]) != 0:
            broken.append(f"{graph.kind}: {graph.result['nonfinite']} non-finite output samples")
        if not float(graph.result["peak"]) > 1.0e-3:
            broken.append(f"{graph.kind}: the output was silent")
        own = own_stalls(graph, [other for other in graphs if other is not graph])
        if len(own) > len(stalls(baseline)):
            stalled.append(f"{graph.kind}: {len(own)} stalls of its own ({graph.result['xruns']} xruns), "
                           f"the pass-through graph {len(stalls(baseline))} ({baseline['xruns']} xruns)")
    return broken, stalled


def main():
    if len(sys.argv) < 4:
        print(__doc__)
        return 2
    probe, lv2_bundle, app = sys.argv[1:4]
    seconds = float(sys.argv[4]) if len(sys.argv) > 4 else 30.0

    for tool in ("jackd", "jack_lsp", "jalv", "xvfb-run", "xprop"):
        if shutil.which(tool) is None:
            print(f"FAIL: {tool} is not installed (scripts/install-deps.sh installs it)")
            return 1

    began = time.time()
    for attempt in range(1, TRIES + 1):
        graphs, work = play(probe, lv2_bundle, app, seconds)
        broken, stalled = faults(graphs, seconds)
        print(f"try {attempt}: ran for {time.time() - began:.1f} s")
        if broken or (stalled and attempt == TRIES):
            for graph in graphs:
                print(f"--- {graph.kind} log\n{graph.log_text()}")
            for failure in broken + stalled:
                print("FAIL:", failure)
            shutil.rmtree(work, ignore_errors=True)
            return 1
        shutil.rmtree(work, ignore_errors=True)
        if not stalled:
            break
        for failure in stalled:
            print("stalled, played again:", failure)

    print("PASS: the LV2 plug-in in jalv and the app ran live with no more xruns of their own than a pass-through client")
    return 0


if __name__ == "__main__":
    sys.exit(main())
