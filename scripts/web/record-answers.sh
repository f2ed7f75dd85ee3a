#!/usr/bin/env bash
# record-answers.sh CMAKE_BUILD_DIR OUT_FILE — keeps the answers of CMake's configure checks
# (headers, symbols, functions, libraries, compiler flags and test programs) from a finished
# configure as an initial-cache file, so the next configure of the same source with the same
# Emscripten skips them. build-deps.sh names the file after both versions.
set -euo pipefail
cache=${1:?usage: record-answers.sh CMAKE_BUILD_DIR OUT_FILE}/CMakeCache.txt
out=${2:?usage: record-answers.sh CMAKE_BUILD_DIR OUT_FILE}
{
  echo "# CMake check answers recorded from $(basename "$(dirname "$cache")")'s configure (scripts/web/record-answers.sh)."
  awk '
    /^\/\/(Have|Test) / { help = substr($0, 3); next }
    help != "" && /:INTERNAL=/ {
      split($0, kv, ":INTERNAL=")
      gsub(/"/, "\\\"", help)
      printf "set(%s \"%s\" CACHE INTERNAL \"%s\")\n", kv[1], kv[2], help
    }
    { help = "" }
  ' "$cache" | LC_ALL=C sort
} >"$out.tmp"
mv "$out.tmp" "$out"
