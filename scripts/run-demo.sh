#!/usr/bin/env bash
# The main job on the embedded demo database: builds, creates the demo database when missing and
# runs the host stand-in on it. Without a display it starts a virtual one (Xvfb).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc 2>/dev/null || echo 2)"
db=${ZARNO_DEMO_DB:-build/demo.db}
if [ -x build/bin/zarno-demo-db ]; then
  [ -f "$db" ] || build/bin/zarno-demo-db --out "$db" --scale 2000 --seed 1
  if [ -x build/bin/zarno-host ]; then
    if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
      exec xvfb-run -a build/bin/zarno-host --db "$db" "$@"
    fi
    exec build/bin/zarno-host --db "$db" "$@"
  fi
  exec build/bin/zdb --db "$db" "select * from zarno.empresa"
fi
exec build/bin/zdb-demo "$@"
