#!/bin/sh
# Starts a copy of the game program with no display to show it on (neither
# DISPLAY nor WAYLAND_DISPLAY, no video driver asked for). Passes when the
# program ends by itself within the time given (default 20 s) with a status
# other than 0, and its standard error says that no display could be opened
# and how to run the game.
#   RunWithoutDisplay.sh <program> <folder> [seconds]
set -eu
program=$1
folder=$2
seconds=${3:-20}
rm -rf "$folder"
mkdir -p "$folder"
cp "$program" "$folder/"
errors="$folder/stderr.txt"
status=0
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER \
  timeout -k 5 "$seconds" "$folder/$(basename "$program")" 2>"$errors" || status=$?
cat "$errors" >&2
case "$status" in
  0) echo "RunWithoutDisplay: the program ended with status 0, as if it had run" >&2; exit 1 ;;
  124|137) echo "RunWithoutDisplay: the program was still running after $seconds s" >&2; exit 1 ;;
esac
for expected in "No display could be opened" "xvfb-run -a -s \"-screen 0 800x600x24\" scripts/play"; do
  if ! grep -qF -- "$expected" "$errors"; then
    echo "RunWithoutDisplay: standard error does not say: $expected" >&2
    exit 1
  fi
done
