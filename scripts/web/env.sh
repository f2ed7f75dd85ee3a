# Sourced by the web build scripts: Emscripten from Debian with a writable cache of our own.
# Debian's cache is frozen (read-only, and EM_FROZEN_CACHE does not lift that), so the build keeps
# a copy and a config file pointing at it. WEB_BUILD must be set to the build folder.
: "${WEB_BUILD:?WEB_BUILD must name the web build folder}"
mkdir -p "$WEB_BUILD"
WEB_BUILD=$(cd "$WEB_BUILD" && pwd)
export EM_CONFIG="$WEB_BUILD/emscripten.config"
if [ ! -f "$WEB_BUILD/emcache/.copied" ]; then
  rm -rf "$WEB_BUILD/emcache"
  cp -a /usr/share/emscripten/cache "$WEB_BUILD/emcache"
  touch "$WEB_BUILD/emcache/.copied"
fi
if [ ! -f "$EM_CONFIG" ]; then
  sed -e 's/^FROZEN_CACHE *=.*/FROZEN_CACHE = False/' /usr/share/emscripten/.emscripten >"$EM_CONFIG.tmp"
  printf "\nCACHE = '%s'\n" "$WEB_BUILD/emcache" >>"$EM_CONFIG.tmp"
  mv "$EM_CONFIG.tmp" "$EM_CONFIG"
fi
# Debian's node finds the compiler's JavaScript modules (acorn) only here.
export NODE_PATH=/usr/share/nodejs
