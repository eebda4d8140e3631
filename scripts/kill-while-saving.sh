#!/usr/bin/env bash
# Kills a saving game at random moments and checks, after each kill, that the progress, the
# settings and the best runs on disk are each either the old file or the new complete one, never a
# torn or empty file; the next start removes what the killed write left behind.
#
#   scripts/kill-while-saving.sh [path/to/wobble] [kills]
#
# Each round autoplays a random level headless, which finishes and saves the files at its end (the
# best runs only when the level has no record yet: a level's runs repeat, so none beats its first).
# The new complete files come from the same round run to its end in a scratch copy of the data
# folder (runs repeat bit for bit); the killed run gets a random moment around the end of the
# run, where the writes are.
set -euo pipefail
game=${1:-build/bin/wobble}
kills=${2:-10}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
data="$work/data" scratch="$work/scratch"
mkdir -p "$data"
run() { "$game" --headless --autoplay --level "$1" --data-dir "$2" >/dev/null 2>&1 || true; }

# One whole run first: how long a run takes, and a first saved state to start from.
start=$(date +%s%N)
run 1 "$data"
length_ms=$(( ($(date +%s%N) - start) / 1000000 ))
[[ -s "$data/savedata.json" ]] || { echo "FAIL: a whole run saved no progress"; exit 1; }

same_as_either() {  # file old new; a file that was not there may still be missing
  if [[ ! -e "$2" ]]; then
    [[ ! -e "$1" ]] || cmp -s "$1" "$3"
    return
  fi
  cmp -s "$1" "$2" || cmp -s "$1" "$3"
}

for ((k = 1; k <= kills; ++k)); do
  level=$(( RANDOM % 5 + 1 ))
  rm -rf "$scratch" && cp -a "$data" "$scratch" && rm -f "$scratch/lock"
  run "$level" "$scratch"
  cp "$data/savedata.json" "$work/old-save" && cp "$data/settings.json" "$work/old-settings"
  rm -f "$work/old-bestruns"
  if [[ -e "$data/bestruns.json" ]]; then cp "$data/bestruns.json" "$work/old-bestruns"; fi
  # A moment between half the run and a little past its end.
  delay_ms=$(( length_ms / 2 + RANDOM % (length_ms * 6 / 10 + 1) ))
  "$game" --headless --autoplay --level "$level" --data-dir "$data" >/dev/null 2>&1 &
  pid=$!
  sleep "$(printf '%d.%03d' $((delay_ms / 1000)) $((delay_ms % 1000)))"
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  for pair in "savedata.json old-save" "settings.json old-settings" "bestruns.json old-bestruns"; do
    set -- $pair
    if ! same_as_either "$data/$1" "$work/$2" "$scratch/$1"; then
      echo "FAIL: kill $k (level $level, at ${delay_ms} ms): $1 is neither the old nor the new complete file"
      head -c 300 "$data/$1"; echo
      exit 1
    fi
  done
  echo "kill $k: level $level at ${delay_ms} ms of ${length_ms}: files whole"
done

# The next start removes the temporary files a killed write left.
run 1 "$data"
if compgen -G "$data/*.tmp.*" >/dev/null; then
  echo "FAIL: temporary files left after a new start:"; ls "$data"; exit 1
fi
echo "pass: $kills kills, every file old or new and whole"
