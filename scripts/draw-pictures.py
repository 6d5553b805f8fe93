#!/usr/bin/python3
"""Draws the manual's pictures (docs/pictures/*.png) from the curves lumbra-render measured through
the built plug-in (docs/curves/*.csv) and from a snapshot of the window with the layout of its parts.

    draw-pictures.py CURVES_DIR PICTURES_DIR SNAPSHOT.png LAYOUT.csv

scripts/make-pictures.sh runs it after making the data; it draws only, and measures nothing.
Needs Debian's python3-matplotlib (and python3-pil, which it brings).
"""

import csv
import math
import re
import sys
from pathlib import Path

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
from matplotlib.patches import Rectangle  # noqa: E402
from PIL import Image  # noqa: E402

# The plug-in's palette (ui/Palette.h).
WINDOW_BACKGROUND = "#06070d"
CONTROL_BACKGROUND = "#0d0f18"
TEXT_PRIMARY = "#c9d2e0"
TEXT_MUTED = "#7a87a3"
GRID = "#262b3a"
ACCENT_GLOW = "#a6f0ff"
ACCENT = "#3d7bff"
ACCENT_BRIGHT = "#7fa8ff"
ALERT = "#ff5a36"
BADGE = "#ffd23f"  # the labels' numbers: a warm yellow that stands out from the window's blues

# Boosts in the window's blues, cuts in its alert orange; characters and types in three colours.
GAIN_COLOURS = {"+12 dB": ACCENT_GLOW, "+6 dB": ACCENT, "-6 dB": "#ffb36b", "-12 dB": ALERT}
THREE_COLOURS = [ACCENT_GLOW, ACCENT, ALERT]
AMOUNT_COLOURS = {"25 %": "#a6f0ff", "50 %": "#7fa8ff", "75 %": "#3d7bff", "100 %": ALERT}

DPI = 100

plt.rcParams.update({
    "figure.facecolor": WINDOW_BACKGROUND,
    "axes.facecolor": CONTROL_BACKGROUND,
    "axes.edgecolor": TEXT_MUTED,
    "axes.labelcolor": TEXT_PRIMARY,
    "axes.titlecolor": TEXT_PRIMARY,
    "axes.titleweight": "bold",
    "axes.grid": True,
    "grid.color": GRID,
    "grid.linewidth": 0.8,
    "xtick.color": TEXT_MUTED,
    "ytick.color": TEXT_MUTED,
    "xtick.labelcolor": TEXT_PRIMARY,
    "ytick.labelcolor": TEXT_PRIMARY,
    "text.color": TEXT_PRIMARY,
    "legend.facecolor": WINDOW_BACKGROUND,
    "legend.edgecolor": TEXT_MUTED,
    "legend.labelcolor": TEXT_PRIMARY,
    "legend.fontsize": 9,
    "font.size": 10,
    "lines.linewidth": 1.8,
    "savefig.facecolor": WINDOW_BACKGROUND,
})


def read_curves(path):
    """The columns of a curve file by header, as lists of numbers."""
    with open(path, newline="") as file:
        rows = list(csv.reader(line for line in file if not line.startswith("#")))
    header, values = rows[0], [[float(cell) for cell in row] for row in rows[1:]]
    return {name: [row[i] for row in values] for i, name in enumerate(header)}


def read_notes(path):
    """A curve file's '#' lines, which say how it was measured."""
    with open(path) as file:
        return [line[2:].strip() for line in file if line.startswith("#")]


def save(figure, path):
    """Saved, then reduced to a palette of 256 colours: flat plots lose nothing and weigh a third."""
    figure.savefig(path, dpi=DPI)
    plt.close(figure)
    image = Image.open(path).convert("RGB")
    image.quantize(colors=256, method=Image.Quantize.MEDIANCUT, dither=Image.Dither.NONE).save(path, optimize=True)


def frequency_axis(axes):
    axes.set_xscale("log")
    axes.set_xlim(20, 20000)
    axes.set_xticks([20, 50, 100, 200, 500, 1000, 2000, 5000, 10000, 20000])
    axes.set_xticklabels(["20", "50", "100", "200", "500", "1k", "2k", "5k", "10k", "20k"])
    axes.minorticks_off()
    axes.set_xlabel("Frequency (Hz)")


def draw_shelves(curves, band, characters, corners, path):
    figure, panels = plt.subplots(1, 3, figsize=(12.5, 4.2), sharey=True, layout="constrained")
    figure.suptitle(f"{band} band: each character at four gains", color=TEXT_PRIMARY, fontweight="bold")
    for axes, character in zip(panels, characters):
        for gain, colour in GAIN_COLOURS.items():
            axes.plot(curves["frequency_hz"], curves[f"{character} {gain}"], color=colour, label=gain)
        axes.axvline(corners[character], color=TEXT_MUTED, linestyle=":", linewidth=1.2)
        corner = corners[character]
        # Beside the corner's line, on the side the shelf leaves flat.
        axes.text(corner * (1.08 if band == "Low" else 1 / 1.08), -14.2,
                  f"{corner / 1000:g} kHz" if corner >= 1000 else f"{corner:g} Hz", color=TEXT_MUTED, fontsize=9,
                  ha="left" if band == "Low" else "right")
        axes.set_title(f'"{character}"')
        frequency_axis(axes)
        axes.set_ylim(-15, 15)
        axes.set_yticks(range(-12, 13, 3))
    panels[0].set_ylabel("Gain (dB)")
    panels[-1].legend(loc="upper right" if band == "Low" else "upper left", title="Gain", title_fontsize=9)
    save(figure, path)


def draw_dynamics_static(curves, path):
    figure, panels = plt.subplots(1, 3, figsize=(12.5, 4.6), sharey=True, layout="constrained")
    figure.suptitle("Dynamics: output level of a steady tone against its input level, makeup included",
                    color=TEXT_PRIMARY, fontweight="bold")
    inputs = curves["input_dbfs"]
    for axes, (character, ratio) in zip(panels, [("Glue", "2:1"), ("Snap", "4:1"), ("Squash", "8:1")]):
        axes.plot(inputs, inputs, color=TEXT_MUTED, linestyle=":", linewidth=1.2, label="unchanged")
        for amount, colour in AMOUNT_COLOURS.items():
            axes.plot(inputs, curves[f"{character} {amount}"], color=colour, label=amount)
        axes.set_title(f'"{character}" ({ratio})')
        axes.set_xlim(-48, 0)
        axes.set_ylim(-48, 6)
        axes.set_xticks(range(-48, 1, 6))
        axes.set_yticks(range(-48, 7, 6))
        axes.set_aspect("equal")
        axes.set_xlabel("Input (dBFS)")
    panels[0].set_ylabel("Output (dBFS)")
    panels[0].legend(loc="upper left", title="Amount", title_fontsize=9)
    save(figure, path)


def running_peak(levels_db, frames):
    """The largest of the last `frames` values: the 1 ms peaks of a low drum as an envelope."""
    return [max(levels_db[max(0, i - frames + 1):i + 1]) for i in range(len(levels_db))]


def draw_dynamics_hit(curves, notes, path):
    amount_percent = float(re.search(r"at ([0-9.]+) % on", notes[0]).group(1))
    figure, (levels, reduction) = plt.subplots(2, 1, figsize=(11, 7), sharex=True, layout="constrained",
                                               gridspec_kw={"height_ratios": [3, 2]})
    figure.suptitle(f"Dynamics at {amount_percent:g} % on a kick drum hit", color=TEXT_PRIMARY, fontweight="bold")
    time = curves["time_ms"]
    threshold = -24 * amount_percent / 100
    levels.plot(time, running_peak(curves["input_dbfs"], 10), color=TEXT_MUTED, linewidth=1.4, label="input")
    for character, colour in zip(["Glue", "Snap", "Squash"], THREE_COLOURS):
        levels.plot(time, running_peak(curves[f"{character} output_dbfs"], 10), color=colour, linewidth=1.4,
                    label=f'"{character}" output')
        reduction.plot(time, curves[f"{character} reduction_db"], color=colour, label=f'"{character}"')
    levels.axhline(threshold, color=ALERT, linestyle=":", linewidth=1.2)
    levels.text(time[-1], threshold + 1, f"threshold {threshold:g} dBFS", color=ALERT, ha="right", fontsize=9)
    levels.set_ylim(-60, 6)
    levels.set_ylabel("Peak over 10 ms (dBFS)")
    levels.legend(loc="upper right")
    reduction.set_ylim(min(-3, math.floor(min(min(curves[f"{c} reduction_db"]) for c in ["Glue", "Snap", "Squash"]))) - 1, 1)
    reduction.set_ylabel("Gain reduction per ms (dB)")
    reduction.set_xlabel("Time after the hit (ms)")
    reduction.set_xlim(0, time[-1])
    reduction.legend(loc="lower right")
    save(figure, path)


def decay_time(time_ms, energy_db):
    """RT60 from the energy decay curve (the energy still to come, summed backwards), fitted between
    -5 and -35 dB and extended to 60 dB."""
    energies = [10 ** (e / 10) for e in energy_db]
    remaining, total = [], 0.0
    for energy in reversed(energies):
        total += energy
        remaining.append(total)
    remaining.reverse()
    curve = [10 * math.log10(r / remaining[0]) if r > 0 else -300 for r in remaining]
    points = [(t / 1000, c) for t, c in zip(time_ms, curve) if -35 <= c <= -5]
    if len(points) < 2:
        return None
    n = len(points)
    mean_t = sum(t for t, _ in points) / n
    mean_c = sum(c for _, c in points) / n
    slope = sum((t - mean_t) * (c - mean_c) for t, c in points) / sum((t - mean_t) ** 2 for t, _ in points)
    return -60 / slope if slope < 0 else None


def draw_space_decay(curves, path):
    figure, panels = plt.subplots(1, 2, figsize=(12.5, 4.6), sharey=True, layout="constrained")
    figure.suptitle("Spaces: energy of the reverb per 10 ms after a click, each at 100 %",
                    color=TEXT_PRIMARY, fontweight="bold")
    seconds = [t / 1000 for t in curves["time_ms"]]
    for axes, space, types in zip(panels, ["A", "B"], [["Room", "Hall", "Cathedral"], ["Close", "Wide", "Vast"]]):
        for kind, colour in zip(types, THREE_COLOURS):
            energy = curves[f"{space} {kind}"]
            rt60 = decay_time(curves["time_ms"], energy)
            label = f'"{kind}"' + (f"  (RT60 {rt60:.1f} s)" if rt60 else "")
            axes.plot(seconds, energy, color=colour, linewidth=1.3, label=label)
        axes.set_title(f"Space {space}")
        axes.set_xlim(0, seconds[-1])
        axes.set_ylim(-100, 0)
        axes.set_xlabel("Time after the click (s)")
        axes.legend(loc="upper right")
    panels[0].set_ylabel("Energy per 10 ms (dB)")
    save(figure, path)


def draw_echo_repeats(curves, path):
    divisions = [("Slap", "120 ms at any tempo"), ("8th", "an 8th note: 250 ms at 120 BPM"),
                 ("Quarter", "a quarter note: 500 ms at 120 BPM")]
    figure, panels = plt.subplots(3, 1, figsize=(11, 7), sharex=True, sharey=True, layout="constrained")
    figure.suptitle("Echo: the repeats of a click at each division (feedback 35 %, mix 100 %)",
                    color=TEXT_PRIMARY, fontweight="bold")
    seconds = [t / 1000 for t in curves["time_ms"]]
    for axes, (division, meaning), colour in zip(panels, divisions, THREE_COLOURS):
        axes.plot([0, 0], [-80, 0], color=TEXT_MUTED, linewidth=2, linestyle=":")
        axes.text(0.012, -6, "click", color=TEXT_MUTED, fontsize=9)
        repeats = [(t, level) for t, level in zip(seconds, curves[division]) if level > -80]
        for t, level in repeats:
            axes.plot([t, t], [-80, level], color=colour, linewidth=2)
        axes.plot([t for t, _ in repeats], [level for _, level in repeats], "o", color=colour, markersize=4)
        axes.set_title(f'"{division}": {meaning}', loc="left", fontsize=10)
        axes.set_ylim(-80, 5)
        axes.set_yticks(range(-80, 1, 20))
        axes.set_ylabel("Level (dB, click = 0)")
    panels[-1].set_xlim(-0.02, seconds[-1])
    panels[-1].set_xticks([quarter / 4 for quarter in range(0, int(seconds[-1] * 4) + 1)])
    panels[-1].set_xlabel("Time after the click (s)")
    save(figure, path)


# The window's parts as a musician names them, and the layout's parts each takes in.
WINDOW_PARTS = [
    ("Input trim and its meter", ["inputTrim", "inputTrimCaption", "inputMeter"]),
    ("Low cut: on/off, corner, slope", ["lowCutEnabled", "lowCutFreq", "lowCutFreqCaption", "lowCutSlope"]),
    ("Low shelf: on/off, character, gain", ["lowEnabled", "lowMode", "lowGain", "lowGainCaption"]),
    ("High shelf: on/off, character, gain", ["highEnabled", "highMode", "highGain", "highGainCaption"]),
    ("Dynamics: on/off, oversampling, character, amount; gain reduction bar",
     ["compEnabled", "compOversample", "compMode", "compAmount", "compAmountCaption", "gainReductionMeter"]),
    ("Compressor key: track or side-chain, key lamp, key filter", ["keySource", "keyLamp", "keyFilter"]),
    ("Space A: on/off, pre-delay and its SYNC, type, mix",
     ["spaceAEnabled", "spaceAPreDelay", "spaceAPreDelayCaption", "spaceAPreDelaySync", "spaceAType", "spaceAMix",
      "spaceAMixCaption"]),
    ("Space B: on/off, pre-delay and its SYNC, type, mix",
     ["spaceBEnabled", "spaceBPreDelay", "spaceBPreDelayCaption", "spaceBPreDelaySync", "spaceBType", "spaceBMix",
      "spaceBMixCaption"]),
    ("Echo: on/off, feedback, division, mix",
     ["echoEnabled", "echoFeedback", "echoFeedbackCaption", "echoDivision", "echoMix", "echoMixCaption"]),
    ("Tempo: TAP, BPM (double-click to type), SYNC to the host", ["tapButton", "bpmLabel", "syncButton"]),
    ("Blend: level of the spaces and the echo together", ["blend", "blendCaption"]),
    ("Output trim and its meter", ["outputTrim", "outputTrimCaption", "outputMeter"]),
    ("A/B compare, undo and redo", ["headerActions"]),
    ("Preset bar", ["presetBar"]),
    ("VU meter (output)", ["vuArc"]),
    ("Bypass", ["bypass"]),
    ("Name and version (click for About)", ["footer"]),
]


def read_layout(path):
    with open(path, newline="") as file:
        return {row["part"]: tuple(int(row[k]) for k in ("x", "y", "width", "height")) for row in csv.DictReader(file)}


def draw_window_parts(snapshot_path, layout_path, path):
    snapshot = Image.open(snapshot_path).convert("RGB")
    width, height = snapshot.size
    layout = read_layout(layout_path)
    legend_height = 224
    figure = plt.figure(figsize=(width / DPI, (height + legend_height) / DPI))
    image_axes = figure.add_axes([0, legend_height / (height + legend_height), 1, height / (height + legend_height)])
    image_axes.imshow(snapshot, interpolation="none")
    image_axes.set_axis_off()

    for number, (name, parts) in enumerate(WINDOW_PARTS, start=1):
        boxes = [layout[part] for part in parts if part in layout]
        if not boxes:
            sys.exit(f"draw-pictures: the layout has none of {parts}")
        for x, y, w, h in boxes:
            image_axes.add_patch(Rectangle((x - 0.5, y - 0.5), w, h, fill=False, edgecolor=ACCENT_GLOW, linewidth=0.9,
                                           alpha=0.85))
        # Just outside the group's top left corner, in the gap between panels; the blend's at its
        # left edge, as the tempo panel's controls sit right above it.
        left = min(x for x, _, _, _ in boxes)
        top = min(y for _, y, _, _ in boxes)
        badge = (left - 9, top + 0.45 * boxes[0][3]) if parts[0] == "blend" else (left - 9, top - 9)
        image_axes.text(max(9, badge[0]), max(9, badge[1]), str(number), ha="center", va="center", fontsize=9,
                        fontweight="bold", color=WINDOW_BACKGROUND,
                        bbox={"boxstyle": "circle,pad=0.25", "facecolor": BADGE, "edgecolor": WINDOW_BACKGROUND})

    legend_axes = figure.add_axes([0, 0, 1, legend_height / (height + legend_height)])
    legend_axes.set_axis_off()
    columns = 2
    per_column = math.ceil(len(WINDOW_PARTS) / columns)
    line_height = 1 / (per_column + 0.6)
    for index, (name, _) in enumerate(WINDOW_PARTS):
        column, line = divmod(index, per_column)
        y = 1 - (line + 0.8) * line_height
        legend_axes.text(0.03 + column / columns, y, f"{index + 1}", fontweight="bold", fontsize=10.5, color=BADGE,
                         va="center", ha="right")
        legend_axes.text(0.045 + column / columns, y, name, fontsize=10.5, color=TEXT_PRIMARY, va="center")
    save(figure, path)


def main():
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    curves_dir, pictures_dir, snapshot, layout = (Path(argument) for argument in sys.argv[1:])
    pictures_dir.mkdir(parents=True, exist_ok=True)

    draw_shelves(read_curves(curves_dir / "low-characters.csv"), "Low", ["Warm", "Deep", "Air-Cut"],
                 {"Warm": 200, "Deep": 80, "Air-Cut": 400}, pictures_dir / "low-characters.png")
    draw_shelves(read_curves(curves_dir / "high-characters.csv"), "High", ["Silk", "Sheen", "Crisp"],
                 {"Silk": 8000, "Sheen": 5000, "Crisp": 10000}, pictures_dir / "high-characters.png")
    draw_dynamics_static(read_curves(curves_dir / "dynamics-static.csv"), pictures_dir / "dynamics-static.png")
    draw_dynamics_hit(read_curves(curves_dir / "dynamics-drum-hit.csv"), read_notes(curves_dir / "dynamics-drum-hit.csv"),
                      pictures_dir / "dynamics-drum-hit.png")
    draw_space_decay(read_curves(curves_dir / "space-decay.csv"), pictures_dir / "space-decay.png")
    draw_echo_repeats(read_curves(curves_dir / "echo-repeats.csv"), pictures_dir / "echo-repeats.png")
    draw_window_parts(snapshot, layout, pictures_dir / "window-parts.png")

    for picture in sorted(pictures_dir.glob("*.png")):
        print(f"drew {picture} ({picture.stat().st_size // 1024} KB)")


if __name__ == "__main__":
    main()
