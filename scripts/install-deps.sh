#!/usr/bin/env bash
# Installs every Debian package the player needs to build, run and test. Quiet when all is there.
set -euo pipefail

packages=(
	cmake g++ clang libclang-rt-14-dev make pkg-config
	libglfw3-dev libglew-dev libgl-dev libgl1-mesa-dri
	libfreeimage-dev libfreetype-dev libfontconfig-dev fonts-dejavu-core
	libboost-filesystem-dev liburiparser-dev
	libsndfile1-dev libmpg123-dev libsdl2-dev libsdl2-mixer-dev libasound2-dev
	libxkbcommon-dev libxkbcommon-x11-dev libx11-xcb-dev libxfixes-dev libxrandr-dev
	libgtest-dev libgmock-dev libbenchmark-dev
	xvfb xauth x11-utils x11-xkb-utils x11-xserver-utils x11-apps xdotool
	openbox icewm fluxbox
)

missing=()
for package in "${packages[@]}"; do
	if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
		missing+=("$package")
	fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then
	sudo="sudo"
fi
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
