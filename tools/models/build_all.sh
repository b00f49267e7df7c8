#!/usr/bin/env bash
# Rebuilds every model into content/models/ (needs Blender; the results are committed, so
# nothing else in the build does). Each script runs in its own Blender, four at a time.
#   bash tools/models/build_all.sh
set -euo pipefail
cd "$(dirname "$0")/../.."
helpers="common figure_common figures hand_common inspect_glb render"
scripts=()
for f in tools/models/*.py; do
  name=$(basename "$f" .py)
  [[ " $helpers " == *" $name "* ]] || scripts+=("$f")
done
printf '%s\n' "${scripts[@]}" | xargs -P 4 -I{} sh -c \
  'blender -b --factory-startup -P "{}" >"/tmp/model_$(basename {} .py).log" 2>&1 || { echo "failed: {} (see /tmp/model_$(basename {} .py).log)"; exit 255; }'
python3 tools/models/inspect_glb.py content/models/*.glb >/dev/null
echo "models: rebuilt ${#scripts[@]} models"
