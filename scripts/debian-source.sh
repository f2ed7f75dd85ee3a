#!/usr/bin/env bash
# debian-source.sh PACKAGE DEST — unpacks Debian's source package PACKAGE into DEST.
# Adds a source-package list for the running release when none is configured, copied from the
# machine's own binary-package sources (same mirrors, same suites). Does nothing when DEST
# already holds the unpacked source.
set -euo pipefail

if [ $# -ne 2 ]; then
  echo "usage: $0 PACKAGE DEST" >&2
  exit 2
fi
package=$1
dest=$2

if [ -f "$dest/.unpacked" ]; then
  exit 0
fi

has_deb_src() {
  grep -rqsE '^[[:space:]]*(deb-src[[:space:]]|Types:.*deb-src)' /etc/apt/sources.list /etc/apt/sources.list.d/
}

if ! has_deb_src; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "No source-package list is configured; run once as root: $0 $package $dest" >&2
    exit 1
  fi
  list=/etc/apt/sources.list.d/horn-rush-src.sources
  tmp=$(mktemp)
  # deb822 files: the same stanzas with Types: deb-src.
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] && [ "$f" != "$list" ] || continue
    sed -E 's/^Types:.*/Types: deb-src/' "$f" >>"$tmp"
    echo >>"$tmp"
  done
  # One-line lists: "deb [opts] uri suite comps" becomes a stanza.
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    grep -E '^[[:space:]]*deb[[:space:]]' "$f" | sed -E 's/\[[^]]*\]//' |
      awk '{printf "Types: deb-src\nURIs: %s\nSuites: %s\nComponents:", $2, $3;
            for (i = 4; i <= NF; i++) printf " %s", $i; printf "\n\n"}' >>"$tmp" || true
  done
  install -m 0644 "$tmp" "$list"
  rm -f "$tmp"
  apt-get update -qq
fi

if ! command -v dpkg-source >/dev/null; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "dpkg-dev is needed to unpack source packages; run as root: apt-get install dpkg-dev" >&2
    exit 1
  fi
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends dpkg-dev
fi

mkdir -p "$dest"
work=$(mktemp -d)
chmod 777 "$work" # apt fetches as its own unprivileged user
trap 'rm -rf "$work"' EXIT
(cd "$work" && apt-get source -qq "$package" >/dev/null)
src=$(find "$work" -mindepth 1 -maxdepth 1 -type d | head -n 1)
if [ -z "$src" ]; then
  echo "apt-get source $package unpacked nothing" >&2
  exit 1
fi
cp -a "$src"/. "$dest"/
basename "$src" >"$dest/.unpacked"
