#!/usr/bin/env bash
# Runs every scene of the build list for a few seconds through the renderer, as `play` draws
# it (scene and GUI every frame), with a screenshot in the middle of the run; fails on any
# error line, a crash or a missing picture. Pictures go to $SMOKE_SHOTS (default: a temp folder).
# Without a display it runs under xvfb-run.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build}
shots=${SMOKE_SHOTS:-$(mktemp -d)}
mkdir -p "$shots"
display=()
if [ -z "${DISPLAY:-}" ]; then
  command -v xvfb-run >/dev/null || { echo "smoke: no display and no xvfb-run (bash scripts/setup.sh installs it)"; exit 1; }
  display=(xvfb-run -a)
fi
scenes=$(python3 -c 'import json;print("\n".join(s["name"] if isinstance(s,dict) else s for s in json.load(open("content/project.json")).get("scenes",[])))')
[ -n "$scenes" ] || { echo "smoke: the build list of content/project.json is empty"; exit 1; }
for s in $scenes; do
  shot="$shots/$s.png"
  rm -f "$shot"
  "${display[@]}" "$dir/tethrix" run "$s" --seconds 3 --screenshot "$shot" --at 1.5 --strict --quiet \
    || { echo "smoke: scene $s failed"; exit 1; }
  [ -s "$shot" ] || { echo "smoke: scene $s wrote no picture"; exit 1; }
  echo "smoke: $s ok ($shot)"
done
