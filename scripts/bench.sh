#!/usr/bin/env bash
# Builds the benchmarks and runs them all: each figure beside a floor measured in the same run
# on the same bytes. Prints one table of figure, floor and ratio and writes it, with the raw
# results, to bench-results/. The pictures are made from Debian's ukui-wallpapers (fetched with
# apt-get download when missing) and kept in the build folder, out of the repository.
#   scripts/bench.sh              everything, 5 repetitions of each benchmark
#   REPETITIONS=3 scripts/bench.sh
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=$root/build-bench
results=$root/bench-results
pictures=$build/pictures
repetitions=${REPETITIONS:-5}
runs=${STARTUP_RUNS:-20}
mkdir -p "$results" "$pictures"

scripts/setup.sh test
command -v python3 >/dev/null || { echo "python3 is needed for the table" >&2; exit 1; }

load_before=$(cut -d' ' -f1-3 /proc/loadavg)

# ---- Build -------------------------------------------------------------------------------
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPUZZLE_BUILD_BENCH=ON >/dev/null
cmake --build "$build" -j2 --target engine_bench drag_bench open_bench startup_probe \
  empty_window_probe peak_memory_probe restart_memory_probe

# ---- Pictures ----------------------------------------------------------------------------
# A 9-megapixel photograph scaled to 640 x 480, 6000 x 4000 (24 megapixels), 8752 x 3092,
# the largest picture the medium level cuts into 96 pieces of 692 pixels, 8160 x 6120, a
# 50-megapixel phone photograph, 1024 x 1024, which 16 rows cut into 256 pieces, and
# 1376 x 1032, which 12 rows cut into 192; BMP copies of the first two. /usr/bin/convert is
# ImageMagick's own.
convert=/usr/bin/convert
source_picture=""
for candidate in /tmp/wall/usr/share/backgrounds/rhythm.jpg /tmp/ukui/usr/share/backgrounds/rhythm.jpg \
  "$build/wallpapers/usr/share/backgrounds/rhythm.jpg"; do
  [ -f "$candidate" ] && source_picture=$candidate && break
done
make_picture() {  # name, then convert's options
  local name=$1
  shift
  [ -s "$pictures/$name" ] && return
  if [ -z "$source_picture" ]; then
    echo "Fetching ukui-wallpapers for the benchmark pictures"
    local download
    download=$(mktemp -d)
    (cd "$download" && apt-get download ukui-wallpapers >/dev/null)
    dpkg -x "$download"/ukui-wallpapers_*.deb "$build/wallpapers"
    rm -rf "$download"
    source_picture=$build/wallpapers/usr/share/backgrounds/rhythm.jpg
  fi
  "$convert" "$source_picture" -strip "$@" "$pictures/$name"
}
make_picture 640x480.jpg -resize '640x480!' -quality 90
make_picture 6000x4000.jpg -resize '6000x4000!' -quality 90
make_picture largest.jpg -resize '8752x3092!' -quality 90
make_picture 8160x6120.jpg -resize '8160x6120!' -quality 90
make_picture 3840x2400.jpg -resize '3840x2400!' -quality 90
make_picture 1024x1024.jpg -resize '1024x1024!' -quality 90
make_picture 1376x1032.jpg -resize '1376x1032!' -quality 90
[ -s "$pictures/640x480.bmp" ] || "$convert" "$pictures/640x480.jpg" -type TrueColor "BMP3:$pictures/640x480.bmp"
[ -s "$pictures/6000x4000.bmp" ] || "$convert" "$pictures/6000x4000.jpg" -type TrueColor "BMP3:$pictures/6000x4000.bmp"
export PUZZLE_BENCH_PICTURES=$pictures

# ---- Google Benchmark ----------------------------------------------------------------------
# Repetitions in random order, so that a burst of load from elsewhere falls on figures and
# floors alike; the table takes the medians.
bench_options=(--benchmark_repetitions="$repetitions" --benchmark_enable_random_interleaving=true
  --benchmark_display_aggregates_only=true --benchmark_format=console)
"$build/bin/engine_bench" "${bench_options[@]}" --benchmark_out="$results/engine.json" \
  --benchmark_out_format=json
QT_QPA_PLATFORM=offscreen "$build/bin/drag_bench" "${bench_options[@]}" \
  --benchmark_out="$results/drag.json" --benchmark_out_format=json
# From "Да" to the board's last paint, in the program's windows; its figures and floor in turn.
QT_QPA_PLATFORM=offscreen "$build/bin/open_bench" "${bench_options[@]}" \
  --benchmark_out="$results/open.json" --benchmark_out_format=json

# ---- Start-up ------------------------------------------------------------------------------
# The game's start-up and an empty main window, in turn, each until its window has painted,
# on a virtual X display. result.txt is in the program's folder from the first run on.
display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true' EXIT
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.1; done
DISPLAY=$display python3 - "$build/bin" "$runs" >"$results/startup.txt" <<'PY'
import os, subprocess, sys, time
folder, runs = sys.argv[1], int(sys.argv[2])
def shown(program):
    env = dict(os.environ, PUZZLE_LAUNCH_NS=str(time.time_ns()))
    out = subprocess.run([os.path.join(folder, program)], env=env, capture_output=True,
                         text=True, timeout=60).stdout
    return float(out.split("shown_ms")[1].split()[0])
for program in ("startup_probe", "empty_window_probe"):
    shown(program)  # once before, for the files and the disk cache
for _ in range(runs):
    for program in ("startup_probe", "empty_window_probe"):
        print(program, shown(program))
PY

# ---- Peak memory -------------------------------------------------------------------------
for _ in 1 2 3; do
  QT_QPA_PLATFORM=offscreen "$build/bin/peak_memory_probe" "$pictures/largest.jpg"
done >"$results/memory.txt"
# A 50-megapixel photograph opened on a 1920 x 1080 screen (its room 1918 x 988), reduced
# ("Да") and built at the medium level.
for _ in 1 2 3; do
  QT_QPA_PLATFORM=offscreen "$build/bin/peak_memory_probe" "$pictures/8160x6120.jpg" 1918x988
done >"$results/memory-reduced.txt" 2>/dev/null
# The game of 256 pieces: 1024 x 1024 cut in 16 rows, a size chosen in the settings.
for _ in 1 2 3; do
  QT_QPA_PLATFORM=offscreen "$build/bin/peak_memory_probe" "$pictures/1024x1024.jpg" rows=16
done >"$results/memory-256.txt" 2>/dev/null

# ---- Memory over restarts ------------------------------------------------------------------
# 50 restarts of a 9-megapixel photograph kept at full size, in the program's windows.
# Which pieces a game happens to show, and so keeps display images of, varies: the median of 3.
for _ in 1 2 3; do
  QT_QPA_PLATFORM=offscreen "$build/bin/restart_memory_probe" "$pictures/3840x2400.jpg" 50
done >"$results/restarts.txt" 2>/dev/null

load_after=$(cut -d' ' -f1-3 /proc/loadavg)

# ---- The table -----------------------------------------------------------------------------
python3 - "$results" "$load_before" "$load_after" "$repetitions" "$runs" <<'PY' | tee "$results/table.md"
import json, os, platform, re, statistics, subprocess, sys, time
results, load_before, load_after, repetitions, runs = sys.argv[1:6]

# The figures in the order of the README's table: kind, goal, what the floor is. A goal in
# milliseconds is the most the figure may take, whatever its floor; the others are ratios.
kinds = [
    ("BuildGame", 8, "one memcpy of all the game's piece pixels"),
    ("ShadePiece", 3, "one memcpy of H x H x 4 bytes"),
    ("RotatePieceImage", 3, "one memcpy of H x H x 4 bytes"),
    ("SaveGame", 1.5, "write() of a file of the same size, then fsync()"),
    ("KeepGame", 2, "one memcpy of the game's pixels (its pieces' and its picture's)"),
    ("KeepGameWrite", 1.5, "write() of the same bytes from memory, then fsync()"),
    ("LoadGame", 2, "read() of the same file into new memory"),
    ("DecodePicture", 1.2, None),
    ("OpenPicture", 1.5, "libjpeg's own decode at the same DCT scale into new memory"),
    ("OpenToPlay", 3, "libjpeg's own decode of the photograph at the DCT scale of its reduction; the figure runs from \"Да\" to the board's last paint, in the windows"),
    ("ProgressPaints", 1, "the build's time in display frames (16.7 ms) + 2; the figure is the progress window's paints during the build"),
    ("DragStep", 10, "one QPainter drawImage of a 795 x 565 image"),
    ("PressThrough", "1 ms", "the same press on the 50th piece lying on top"),
    ("DropPiece", 2, "the drop of the last piece of a game of 48 (8 rows of 6) beside the other 47"),
    ("GroupDragStep", 3, "one QPainter drawImage of the group's area"),
    ("GroupDragPixels", 2, "the group's area in pixels; the figure is the pixels a drag step repaints"),
    ("ZoomStep", 50, "one QPainter drawImage of a 795 x 565 image"),
    ("ZoomCacheMemory", 1, "the bytes of every piece bitmap"),
    ("StartUp", 1.5, "an empty Qt main window, built the same way"),
    ("PeakMemory", 1.5, "the bytes of the picture and of every piece bitmap (the reduced game and the game of 256: the build's peak less the windows' memory)"),
    ("ProcessPeak", None, "the same bytes; the figure is the whole process's peak, windows and all, shown for what a player's system sees"),
    ("RestartMemory", 3, "the bytes of one piece; the figure is VmRSS after the last restart less after the first"),
]
goals = {kind: goal for kind, goal, _ in kinds}
order = [kind for kind, _, _ in kinds]
def floor_of(name):
    kind = name.split("/")[0]
    if kind == "DecodePicture":
        return ("libjpeg's own decode into new memory" if "jpeg" in name
                else "one memcpy of the decoded pixels into new memory")
    return next(text for k, _, text in kinds if k == kind)
# Work that waits on the disk is timed by the clock on the wall; the rest by the processor
# time of the thread, which the load of other programs on a shared machine disturbs far less.
wall = ("SaveGame", "KeepGameWrite")

def medians(path):
    with open(path) as f:
        data = json.load(f)
    runs = {}
    for b in data["benchmarks"]:
        if b.get("run_type") != "iteration" or b.get("error_occurred"):
            continue
        # A fixed count of iterations is part of the run's name; its floor's name has none.
        name = re.sub(r"/iterations:\d+", "", b["run_name"])
        key = "real_time" if name.startswith(wall) else "cpu_time"
        # A benchmark that times itself gives the thread's processor time as its own.
        if name.endswith("/manual_time"):
            name, key = name[: -len("/manual_time")], "real_time"
        scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[b["time_unit"]]
        runs.setdefault(name, []).append(b[key] * scale)
    return {name: statistics.median(values) for name, values in runs.items()}

# The median of a counter of every run of a benchmark.
def counter_medians(path, prefix, counters):
    if not os.path.exists(path):
        return None
    with open(path) as f:
        data = json.load(f)
    runs = [b for b in data["benchmarks"] if b.get("run_type") == "iteration"
            and not b.get("error_occurred") and b["run_name"].startswith(prefix)
            and all(c in b for c in counters)]
    if not runs:
        return None
    return runs[0]["run_name"], [statistics.median(b[c] for b in runs) for c in counters]

rows = []
times = {}
for name in ("engine.json", "drag.json", "open.json"):
    path = os.path.join(results, name)
    if os.path.exists(path):
        times.update(medians(path))
for name, value in times.items():
    if name.endswith("/floor") or name + "/floor" not in times:
        continue
    rows.append((name, value, times[name + "/floor"], "ms"))

# The reduced images' memory: the most they held on a walk down the zoom ladder and back,
# beside the pieces' own bytes.
drag_path = os.path.join(results, "drag.json")
if os.path.exists(drag_path):
    with open(drag_path) as f:
        for b in json.load(f)["benchmarks"]:
            if (b.get("run_type") == "iteration" and not b.get("error_occurred")
                    and b["run_name"].startswith("ZoomCacheMemory/") and "most_bytes" in b):
                times.pop(b["run_name"], None)
                rows.append((re.sub(r"/iterations:\d+", "", b["run_name"]), b["most_bytes"] / 2**20,
                             b["piece_bytes"] / 2**20, "MiB"))
                break

# The pixels a drag step of the joined group repaints, beside the group's own; the progress
# window's paints during the build, beside the frames the build lasted and two.
found = counter_medians(drag_path, "GroupDragStep/", ("pixels_repainted", "group_pixels"))
if found:
    name, (pixels, group) = found
    rows.append(("GroupDragPixels/" + name.split("/")[1], pixels / 1e3, group / 1e3, "kpx"))
found = counter_medians(os.path.join(results, "open.json"), "OpenToPlay/",
                        ("progress_paints", "progress_floor"))
if found:
    name, (paints, frames) = found
    rows.append(("ProgressPaints/" + name.split("/")[1], paints, frames, "paints"))

startup = {"startup_probe": [], "empty_window_probe": []}
with open(os.path.join(results, "startup.txt")) as f:
    for line in f:
        program, ms = line.split()
        startup[program].append(float(ms))
if startup["startup_probe"]:
    rows.append(("StartUp/main_window_shown", statistics.median(startup["startup_probe"]),
                 statistics.median(startup["empty_window_probe"]), "ms"))

peaks, floor = [], None
with open(os.path.join(results, "memory.txt")) as f:
    for line in f:
        key, value = line.split()
        if key == "peak_bytes":
            peaks.append(int(value) / 2**20)
        elif key == "floor_bytes":
            floor = int(value) / 2**20
if peaks:
    rows.append(("PeakMemory/largest_game_8752x3092", statistics.median(peaks), floor, "MiB"))

# The game of the reduced photograph: its peak over the windows' own memory before the picture.
reduced_peaks, reduced_process, reduced_floor = [], [], None
path = os.path.join(results, "memory-reduced.txt")
if os.path.exists(path):
    with open(path) as f:
        for line in f:
            key, value = line.split()
            if key == "build_peak_bytes":
                reduced_peaks.append(int(value) / 2**20)
            elif key == "peak_bytes":
                reduced_process.append(int(value) / 2**20)
            elif key == "floor_bytes":
                reduced_floor = int(value) / 2**20
if reduced_peaks:
    rows.append(("PeakMemory/medium_game_after_yes_8160x6120", statistics.median(reduced_peaks),
                 reduced_floor, "MiB"))
if reduced_process:
    rows.append(("ProcessPeak/medium_game_after_yes_8160x6120", statistics.median(reduced_process),
                 reduced_floor, "MiB"))

# The game of 256 pieces: the build's peak over the windows' own memory.
sized_peaks, sized_floor = [], None
path = os.path.join(results, "memory-256.txt")
if os.path.exists(path):
    with open(path) as f:
        for line in f:
            key, value = line.split()[:2]
            if key == "build_peak_bytes":
                sized_peaks.append(int(value) / 2**20)
            elif key == "floor_bytes":
                sized_floor = int(value) / 2**20
if sized_peaks:
    rows.append(("PeakMemory/256_pieces_1024x1024", statistics.median(sized_peaks), sized_floor,
                 "MiB"))

# Each run prints restarts, rss_first_bytes, rss_last_bytes and piece_bytes.
grown, piece, count = [], None, None
path = os.path.join(results, "restarts.txt")
if os.path.exists(path):
    with open(path) as f:
        for line in f:
            key, value = line.split()
            if key == "rss_first_bytes":
                first = int(value)
            elif key == "rss_last_bytes":
                grown.append((int(value) - first) / 2**20)
            elif key == "piece_bytes":
                piece = int(value) / 2**20
            elif key == "restarts":
                count = value
if grown:
    rows.append((f"RestartMemory/{count}_restarts_3840x2400", statistics.median(grown), piece,
                 "MiB"))

cpu = "?"
with open("/proc/cpuinfo") as f:
    for line in f:
        if line.startswith("model name"):
            cpu = line.split(":", 1)[1].strip()
            break
print(f"Measured {time.strftime('%Y-%m-%d %H:%M %Z')} on {os.cpu_count()} x {cpu}, "
      f"{platform.system()} {platform.release()}; load average {load_before} before, "
      f"{load_after} after. Medians: of {repetitions} runs of each benchmark in random "
      f"order, of {runs} start-ups, of 3 largest games. Times in ms of the thread's processor "
      f"time (of the wall clock for saving, which waits on the disk); memory in MiB.")
print()
print("| figure | value | floor | ratio | goal | met | the floor |")
print("|---|---:|---:|---:|---:|:-:|---|")
rows.sort(key=lambda row: (order.index(row[0].split("/")[0]), row[0]))
for name, value, floor_value, unit in rows:
    kind = name.split("/")[0]
    ratio = value / floor_value
    goal = goals[kind]
    if goal is None:
        print(f"| {name} | {value:.3g} {unit} | {floor_value:.3g} {unit} | {ratio:.2f} | — | — | "
              f"{floor_of(name)} |")
        continue
    if isinstance(goal, str):
        met = value <= float(goal.split()[0])
    else:
        met = ratio <= goal
    print(f"| {name} | {value:.3g} {unit} | {floor_value:.3g} {unit} | {ratio:.2f} | "
          f"≤ {goal} | {'yes' if met else 'no'} | {floor_of(name)} |")
PY
