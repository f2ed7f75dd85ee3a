#!/usr/bin/env bash
# Builds the .deb from a finished build, installs it with dpkg into a scratch root and plays a
# headless match with the installed program from outside the source tree, then checks its
# dependencies and the desktop entry and metainfo it installed.
#   installed_package_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cpack --config "$build/CPackConfig.cmake" -B "$work/out" -G DEB >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; fail "cpack"; }
deb=$(ls "$work"/out/*.deb)
[ "$(dpkg-deb -f "$deb" Package)" = horn-rush ] || fail "package name"

# A fresh dpkg database: only this package is installed in the root. Its dependencies are the
# machine's own packages (checked below against what the program loads).
root="$work/root"
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/triggers"
touch "$root/var/lib/dpkg/status" "$root/var/lib/dpkg/available"
dpkg --root="$root" --force-depends --force-script-chrootless -i "$deb" >"$work/dpkg.log" 2>&1 ||
  { cat "$work/dpkg.log"; fail "dpkg -i"; }
dpkg --root="$root" -s horn-rush | grep -q '^Status: install ok installed' || fail "not recorded as installed"
game="$root/usr/bin/horn-rush"
[ -x "$game" ] || fail "no $game"

# Every shared library the program links comes from a package named in Depends.
depends=$(dpkg-deb -f "$deb" Depends)
depnames=" $(echo "$depends" | sed 's/([^)]*)//g; s/[,|]/ /g' | tr -s ' ') "
declare -A path_of
for needed in $(objdump -p "$game" | awk '$1 == "NEEDED" {print $2}'); do
  lib=$(ldd "$game" | awk -v n="$needed" '$1 == n {print $3}')
  [ -n "$lib" ] || fail "$needed is not found"
  path_of[$lib]=$(readlink -f "$lib")
done
# And the libraries it opens while it runs (platform/net/CurlLibrary, platform/audio/MixerLibrary).
for opened in libcurl.so.4 libSDL2_mixer-2.0.so.0; do
  lib=$(ldconfig -p | awk -v n="$opened" '$1 == n && /x86-64/ {print $NF; exit}')
  [ -n "$lib" ] || fail "$opened is not found"
  path_of[$lib]=$(readlink -f "$lib")
done
# One search of the package database for all of them: each search reads every package's file
# list, which on a busy machine took seconds apiece. A library may be listed under its real path
# or under the link's (/lib is a link to /usr/lib).
declare -A owner_of
while IFS= read -r line; do
  owner_of[${line#*: }]=${line%%:*}
done < <(dpkg -S "${!path_of[@]}" "${path_of[@]}" 2>/dev/null || true)
declare -A provides_of
while IFS=' ' read -r package provides; do
  provides_of[$package]=$provides
done < <(dpkg-query -W -f='${Package} ${Provides}\n' $(printf '%s\n' "${owner_of[@]}" | sort -u) |
  sed 's/([^)]*)//g; s/,/ /g')
for lib in "${!path_of[@]}"; do
  owner=${owner_of[${path_of[$lib]}]:-${owner_of[$lib]:-}}
  [ -n "$owner" ] || fail "no package owns $lib"
  # The dependency may name the owner or a name it provides.
  named=no
  for name in $owner ${provides_of[$owner]:-}; do
    case "$depnames" in *" $name "*) named=yes ;; esac
  done
  [ "$named" = yes ] || fail "$lib ($owner) missing from Depends: $depends"
done
case "$depnames" in *" fonts-dejavu-core "*) ;; *) fail "the font package is not a dependency" ;; esac

# The program finds its resources through the prefix, never through the source tree.
if strings "$game" | grep -qF "$source/resources"; then fail "the source resources path is compiled in"; fi

run="$work/run"
mkdir -p "$run"
cd "$run"
export XDG_DATA_HOME="$run/data" XDG_CACHE_HOME="$run/cache"
unset HORN_RUSH_RESOURCES
version=$(env -i PATH=/usr/bin:/bin "$game" --version)
[ "$version" = "horn-rush $(dpkg-deb -f "$deb" Version)" ] || fail "--version said '$version'"
line=$("$game" --headless --skip-tutorial --matches 1 --seed 3 --cache-dir "$run/cache" 2>"$work/game.log") ||
  { cat "$work/game.log"; fail "headless match"; }
echo "$line" | grep -q '^{"match":1,"kind":"vs_bot","result":"' || fail "match line '$line'"

desktop-file-validate "$root/usr/share/applications/com.example.HornRush.desktop" || fail "desktop entry"
appstreamcli validate --no-net "$root/usr/share/metainfo/com.example.HornRush.metainfo.xml" || fail "metainfo"
for size in 16 48 256; do
  [ -s "$root/usr/share/icons/hicolor/${size}x${size}/apps/com.example.HornRush.png" ] || fail "icon $size"
done
[ -s "$root/usr/share/icons/hicolor/scalable/apps/com.example.HornRush.svg" ] || fail "scalable icon"
echo "installed package plays: $line"
