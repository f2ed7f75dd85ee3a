#!/usr/bin/env bash
# Makes the screenshots the AppStream metainfo shows (dist/screenshots/), with the game's own
# --screenshot. Run from the repository root after a build; the output is committed.
set -euo pipefail
game=${1:-build/src/app/horn-rush}
out=dist/screenshots
mkdir -p "$out"
cache=$(mktemp -d)
trap 'rm -rf "$cache"' EXIT
"$game" --screenshot "$out/battle.png" --scene HR_InGame --skip-tutorial --after 25 --seed 4 --cache-dir "$cache/a"
"$game" --screenshot "$out/menu.png" --scene HR_MainMenu --skip-tutorial --after 2 --seed 4 --cache-dir "$cache/b"
