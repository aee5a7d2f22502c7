#!/bin/sh
# Runs a copy of the game program in a folder of its own, with no content
# files beside it, for a few seconds, then posts the quit message (SIGINT).
# Passes when the program ends by itself, with status 0, after the quit.
#   RunBareGame.sh <program> <folder> [seconds]
set -eu
program=$1
folder=$2
seconds=${3:-2}
rm -rf "$folder"
mkdir -p "$folder"
cp "$program" "$folder/"
# -k: a program that ignores the quit message is killed, and fails.
timeout -k 10 --preserve-status -s INT "$seconds" "$folder/$(basename "$program")"
