#!/usr/bin/env bash
# Installs the Debian package into a fresh Debian 12 root made by debootstrap
# and runs it there, as a new user of a new system would:
#   tools/package_in_debian12.sh [BUILD_DIR] [MIRROR]
# Needs root (debootstrap, chroot), the debootstrap package and a mirror
# (deb.debian.org unless given); takes a few minutes and about 600 MB in a
# temporary folder, removed at the end. Not part of the suite: the suite's
# debian_package test installs into a fresh dpkg root instead.
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
mirror=${2:-http://deb.debian.org/debian}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
root=$work/root
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" >/dev/null
deb=$(ls "$work"/out/torvik_*.deb)
debootstrap --variant=minbase bookworm "$root" "$mirror" >"$work/debootstrap.log"
cp "$deb" "$root/tmp/"
cp /etc/resolv.conf "$root/etc/resolv.conf"
chroot "$root" /bin/sh -ec "apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq ./tmp/$(basename "$deb") >/tmp/apt.log 2>&1 ||
    { cat /tmp/apt.log; exit 1; }
  useradd -m tester
  su tester -c 'cd /tmp && torvik-batch analyze /usr/share/torvik/Torvik_Data/troponin_example.csv \
      --gold Infarct --surrogate Troponin --json area.json >/dev/null && grep -q \"\\\"area\\\"\" area.json'
  su tester -c 'cd /tmp && QT_QPA_PLATFORM=offscreen timeout 8 torvik 2>/dev/null; test -s ~/.config/torvik/Torvik.hst'"
echo "$(basename "$deb"): installed with apt into a fresh Debian 12, torvik-batch analyze ran, torvik started"
