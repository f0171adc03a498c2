#!/usr/bin/env bash
# Installs, builds and starts the player: on the user's display, or under Xvfb when there is none.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh build -DCHOIR_TESTS=OFF
if [ -z "${DISPLAY:-}" ] || ! xdpyinfo >/dev/null 2>&1; then
	. scripts/xvfb.sh
	start_xvfb 1920x1080
	echo "No display found: running under Xvfb on $DISPLAY (xwd -root -display $DISPLAY -out screen.xwd takes a screenshot)."
fi
cd build/bin
./choir
