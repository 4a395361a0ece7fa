#!/usr/bin/env bash
# Starts a local CUPS server with a PDF virtual printer named "PDF" (files land in ~/PDF).
# Printing tests use it to prove that a job reaches a real queue.
set -euo pipefail
command -v cupsd >/dev/null || { echo "cupsd not installed" >&2; exit 1; }
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo -n"
if ! lpstat -r 2>/dev/null | grep -q "is running"; then
  $SUDO /usr/sbin/cupsd || true
  for _ in $(seq 1 50); do lpstat -r 2>/dev/null | grep -q "is running" && break; sleep 0.1; done
fi
if ! lpstat -p PDF >/dev/null 2>&1; then
  ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd
  [ -f "$ppd" ] || ppd=$(find /usr/share/ppd -name 'CUPS-PDF*.ppd' | head -n 1)
  $SUDO lpadmin -p PDF -v cups-pdf:/ -E -P "$ppd"
fi
$SUDO lpoptions -d PDF >/dev/null
lpstat -p PDF
