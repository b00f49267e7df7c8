#!/usr/bin/env bash
# Runs every scene in the build list headless for a few seconds; fails on any error line.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build}
if [ ! -f content/project.json ]; then
  "$dir/tethrix" run --frames 120 --strict --quiet
  echo "smoke: ran a world built in code"
  exit 0
fi
scenes=$(python3 -c 'import json;print("\n".join(s["name"] if isinstance(s,dict) else s for s in json.load(open("content/project.json")).get("scenes",[])))' 2>/dev/null || true)
if [ -z "$scenes" ]; then
  "$dir/tethrix" run --frames 120 --strict --quiet
  echo "smoke: ran a world built in code"
  exit 0
fi
for s in $scenes; do
  "$dir/tethrix" run "$s" --seconds 3 --strict --quiet || { echo "smoke: scene $s failed"; exit 1; }
  echo "smoke: $s ok"
done
