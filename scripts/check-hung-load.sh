#!/usr/bin/env bash
# A game whose load never returns (here: the main scene is a pipe no one writes) still ends on
# SIGTERM, within about a second; a --content folder that does not exist is a bad command line.
#
#   scripts/check-hung-load.sh [path/to/wobble]
set -uo pipefail
game=${1:-build/bin/wobble}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$game" --headless --frames 1 --content "$work/no-such-folder" --data-dir "$work/data" 2>"$work/err"
code=$?
[[ $code == 2 ]] || { echo "FAIL: a missing content folder exited $code, not 2"; exit 1; }
grep -q "does not exist" "$work/err" || { echo "FAIL: no message for the missing content folder"; cat "$work/err"; exit 1; }

mkdir -p "$work/content/scenes"
mkfifo "$work/content/scenes/main.json"
"$game" --headless --frames 1 --content "$work/content" --data-dir "$work/data" 2>/dev/null &
pid=$!
sleep 0.5
kill -TERM "$pid"
# Generous: the alarm ends it a second after the signal; a hung process would never end.
for _ in $(seq 50); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
  kill -KILL "$pid"
  echo "FAIL: the game did not end within 5 s of SIGTERM during a hung load"
  exit 1
fi
wait "$pid"
echo "pass: exit 2 for a missing content folder; SIGTERM ended a hung load (exit $?)"
