#!/usr/bin/env bash
# The main job on the embedded demo database: builds, creates the demo database when it is missing,
# and runs the host stand-in on it, which loads the module, hands over its connection and opens
# the Shipping Report window. Without a display it runs on a virtual one (Xvfb) for a few seconds
# and saves a screenshot of the window in build/zarno-host.png.
# Options after the script name go to zarno-host (see build/bin/zarno-host --help).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc 2>/dev/null || echo 2)"
db=${ZARNO_DEMO_DB:-build/demo.db}
[ -f "$db" ] || build/bin/zarno-demo-db --out "$db" --scale 2000 --seed 1
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "No display: running on a virtual one; the window is saved to build/zarno-host.png" >&2
  exec xvfb-run -a build/bin/zarno-host --db "$db" --quit-after 5 --screenshot build/zarno-host.png "$@"
fi
exec build/bin/zarno-host --db "$db" "$@"
