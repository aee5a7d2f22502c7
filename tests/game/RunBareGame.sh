#!/bin/sh
# Runs a copy of the game program in a folder of its own, with no content
# files beside it, for a few seconds, then posts the quit message (SIGINT).
# Passes when the program ends by itself, with status 0, after the quit, and
# its standard error holds every expected text given.
#   RunBareGame.sh <program> <folder> [seconds [expected text...]]
# No display is named: the message box that tells of the missing content
# cannot open (SDL's own box needs one) and falls back to standard error,
# so nothing waits for a click.
set -eu
program=$1
folder=$2
seconds=${3:-2}
shift 2
if [ $# -gt 0 ]; then shift; fi
rm -rf "$folder"
mkdir -p "$folder"
cp "$program" "$folder/"
errors="$folder/stderr.txt"
# -k: a program that ignores the quit message is killed, and fails.
status=0
env -u DISPLAY -u WAYLAND_DISPLAY \
  timeout -k 10 --preserve-status -s INT "$seconds" "$folder/$(basename "$program")" 2>"$errors" ||
  status=$?
cat "$errors" >&2
if [ "$status" -ne 0 ]; then
  echo "RunBareGame: the program ended with status $status" >&2
  exit 1
fi
for expected in "$@"; do
  if ! grep -qF -- "$expected" "$errors"; then
    echo "RunBareGame: standard error does not say: $expected" >&2
    exit 1
  fi
done
