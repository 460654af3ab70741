#!/usr/bin/env bash
# Builds the Debian package with CPack and checks it as apt and dpkg would:
# its name, its files, its dependencies (each library the programs load
# belongs to a package it depends on, and each of those exists on this
# Debian system), and an install into a fresh dpkg root, from which
# torvik-batch analyzes the packaged sample data; then a clean removal.
#   package_test.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
arch=$(dpkg --print-architecture)
(cd "$work" && cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1) \
  || { cat "$work/cpack.log"; fail "cpack -G DEB"; }
deb=$work/out/torvik_${version}_${arch}.deb
[ -f "$deb" ] || { ls "$work/out"; fail "no torvik_${version}_${arch}.deb"; }

dpkg-deb --field "$deb" Package | grep -qx torvik || fail "the package is not named torvik"
depends=$(dpkg-deb --field "$deb" Depends)
echo "Depends: $depends"
contents=$(dpkg-deb --contents "$deb" | awk '{print $6}')
for f in ./usr/bin/torvik ./usr/bin/torvik-batch ./usr/share/torvik/Torvik.chm \
         ./usr/share/applications/example.ostrigal.torvik.desktop \
         ./usr/share/metainfo/example.ostrigal.torvik.metainfo.xml \
         ./usr/share/icons/hicolor/256x256/apps/torvik.png ./usr/share/man/man1/torvik-batch.1.gz; do
  grep -qx "$f" <<<"$contents" || fail "$f is not in the package"
done

# Each library the two programs load, found from the programs themselves,
# belongs to a package named among the dependencies.
dpkg-deb -x "$deb" "$work/unpacked"
packages() { sed 's/([^)]*)//g; s/|/,/g' <<<"$1" | tr ',' '\n' | sed 's/^ *//; s/ *$//; s/:any$//' | grep -v '^$'; }
for program in torvik torvik-batch; do
  for lib in $(ldd "$work/unpacked/usr/bin/$program" | awk '/=> \//{print $3}'); do
    real=$(readlink -f "$lib")
    owner=$(dpkg -S "$real" 2>/dev/null || dpkg -S "$lib" 2>/dev/null || true)
    owner=${owner%%:*}
    [ -n "$owner" ] || fail "$lib, loaded by $program, belongs to no package"
    # Loaded only through another library of the list (libGL below Qt): that one's package brings it.
    direct=$(readelf -d "$work/unpacked/usr/bin/$program" | sed -n 's/.*Shared library: \[\(.*\)\]/\1/p')
    grep -qx "$(basename "$lib")" <<<"$direct" || continue
    packages "$depends" | grep -qx "$owner" || fail "$program needs $lib of $owner, not among the dependencies"
  done
done
grep -q 'fonts-liberation' <<<"$depends" || fail "the fonts the windows are laid out for are not a dependency"
for p in $(packages "$depends"); do
  dpkg -s "$p" >/dev/null 2>&1 || fail "the dependency $p is not a package of this system"
done

# Installed into a fresh dpkg root, as dpkg installs it on a new system.
root=$work/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/triggers"
touch "$root/var/lib/dpkg/status" "$root/var/lib/dpkg/available"
dpkg --root="$root" --force-not-root --force-depends --log=/dev/null -i "$deb" >"$work/dpkg.log" 2>&1 \
  || { cat "$work/dpkg.log"; fail "dpkg -i"; }
dpkg --root="$root" --force-not-root -s torvik | grep -q '^Status: install ok installed' || fail "not installed"
"$root/usr/bin/torvik-batch" analyze "$root/usr/share/torvik/Torvik_Data/troponin_example.csv" \
  --gold Infarct --surrogate Troponin --json "$work/area.json" >/dev/null || fail "torvik-batch analyze from the package"
grep -q '"area"' "$work/area.json" || fail "no area from the packaged program"
dpkg --root="$root" --force-not-root --force-depends --log=/dev/null --purge torvik >"$work/dpkg.log" 2>&1 \
  || { cat "$work/dpkg.log"; fail "dpkg --purge"; }
left=$(cd "$root" && find . -path ./var -prune -o -type f -print | head -5)
[ -z "$left" ] || fail "files left after the removal: $left"
echo "$(basename "$deb") installed, ran and was removed"
