#!/usr/bin/env bash
# Takes the README's screenshots of a hard game half solved, the settings dialog, the champions
# window after a win, the About box, a medium game of a large photograph reduced to the screen
# as it opens in a maximised window and with the zoom's menu open, a medium game of the
# photograph whole in a maximised window, fitted and zoomed in, with its picture window, and a
# game of 192 pieces of that photograph reduced, fitted in the maximised window, into docs/. The
# program runs under a
# virtual X server with a window manager (for the title bars and maximising);
# tools/ScreenshotTour.cpp plays and shows each window, and this script photographs the whole
# screen and cuts the window out (a menu or a dialog is a window of its own). Needs xvfb,
# openbox, x11-utils and imagemagick besides the build's own packages (scripts/setup.sh).
#
# The pictures played are photographs from Debian's mate-backgrounds package, scaled to
# 640 x 400 in /tmp/pics, and one of Debian's ukui-wallpapers scaled to 8160 x 6120, the size of
# a 50-megapixel phone photograph (made here when missing); they stay out of the repository.
#
# Usage: scripts/screenshots.sh [build folder, build-shots by default]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-shots}
pics=/tmp/pics
work=$(mktemp -d)

make_pictures() {
    mkdir -p "$pics"
    local backgrounds=/tmp/mate/usr/share/backgrounds/mate/nature
    if [[ ! -f $pics/flower.jpg || ! -f $pics/ladybird.jpg ]]; then
        if [[ ! -d $backgrounds ]]; then
            (cd "$work" && apt-get download mate-backgrounds &&
                dpkg -x mate-backgrounds_*.deb /tmp/mate)
        fi
        /usr/bin/convert "$backgrounds/FreshFlower.jpg" -resize '640x400^' -gravity center \
            -extent 640x400 "$pics/flower.jpg"
        /usr/bin/convert "$backgrounds/LadyBird.jpg" -resize '640x400^' -gravity center \
            -extent 640x400 "$pics/ladybird.jpg"
    fi
    # The easy game to win is small, so that it goes together beside its dealt pieces.
    /usr/bin/convert "$pics/ladybird.jpg" -resize 240x150 "$work/ladybird-small.jpg"
    if [[ ! -f $pics/photo-50mp.jpg ]]; then
        if [[ ! -f /tmp/ukui/usr/share/backgrounds/rhythm.jpg ]]; then
            (cd "$work" && apt-get download ukui-wallpapers &&
                dpkg -x ukui-wallpapers_*.deb /tmp/ukui)
        fi
        /usr/bin/convert /tmp/ukui/usr/share/backgrounds/rhythm.jpg -resize '8160x6120!' \
            -quality 90 "$pics/photo-50mp.jpg"
    fi
}

free_display() {
    local n
    for n in $(seq 90 130); do
        if [[ ! -e /tmp/.X11-unix/X$n && ! -e /tmp/.X$n-lock ]]; then
            echo ":$n"
            return
        fi
    done
    echo "no free X display" >&2
    exit 1
}

# The window's frame on the screen as a crop geometry: the window's own rectangle and the
# frame extents the window manager gives it (left, right, top, bottom).
frame_of() {
    local info x y width height left right top bottom
    info=$(DISPLAY=$display xwininfo -id "$1")
    x=$(awk '/Absolute upper-left X/ {print $NF}' <<<"$info")
    y=$(awk '/Absolute upper-left Y/ {print $NF}' <<<"$info")
    width=$(awk '/^ *Width:/ {print $NF}' <<<"$info")
    height=$(awk '/^ *Height:/ {print $NF}' <<<"$info")
    IFS=', ' read -r left right top bottom < <(DISPLAY=$display xprop -id "$1" _NET_FRAME_EXTENTS |
        sed 's/.*= //')
    echo "$((width + left + right))x$((height + top + bottom))+$((x - left))+$((y - top))"
}

make_pictures
cmake -S . -B "$build" -G Ninja -DPUZZLE_BUILD_TOOLS=ON >/dev/null
cmake --build "$build" --target screenshot-tour

display=$(free_display)
pids=()
cleanup() {
    local pid
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT

Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 50); do
    [[ -e /tmp/.X11-unix/X${display#:} ]] && break
    sleep 0.1
done
DISPLAY=$display openbox >/dev/null 2>&1 &
pids+=($!)
sleep 1

mkdir -p "$work/runtime" docs
chmod 700 "$work/runtime"
# The tour says SHOT when a window is ready and waits for a line before it goes on.
mkfifo "$work/to-tour" "$work/from-tour"
DISPLAY=$display XDG_RUNTIME_DIR=$work/runtime QT_QPA_PLATFORM=xcb \
    "$build/bin/screenshot-tour" "$pics/flower.jpg" "$work/ladybird-small.jpg" "$pics/photo-50mp.jpg" \
    <"$work/to-tour" >"$work/from-tour" &
tour=$!
pids+=("$tour")
exec 3>"$work/to-tour" 4<"$work/from-tour"
# A SHOT line may give a rectangle of the screen to take in place of the window's frame.
while read -r word name window area <&4; do
    case $word in
        SHOT)
            frame=${area:-$(frame_of "$window")}
            DISPLAY=$display /usr/bin/import -window root "$work/screen.png"
            /usr/bin/convert "$work/screen.png" -crop "$frame" +repage "docs/$name.png"
            echo "docs/$name.png: $frame"
            echo next >&3
            ;;
        DONE) break ;;
    esac
done
exec 3>&- 4<&-
wait "$tour"
