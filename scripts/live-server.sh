#!/usr/bin/env bash
# A local message server for live matches: JetStream on (the waiting list and the rooms' messages
# live there), its store under the game's cache folder. Listens on 127.0.0.1 only unless
# LIVE_LISTEN says otherwise (e.g. LIVE_LISTEN=0.0.0.0 for devices on the same network).
set -euo pipefail

listen="${LIVE_LISTEN:-127.0.0.1}"
port="${LIVE_PORT:-4222}"
store="${XDG_CACHE_HOME:-$HOME/.cache}/horn-rush/live-server"
mkdir -p "$store"

server="$(command -v nats-server || true)"
if [ -z "$server" ] && [ -x /usr/sbin/nats-server ]; then
  server=/usr/sbin/nats-server
fi
if [ -z "$server" ]; then
  echo "nats-server is not installed; run scripts/install-deps.sh" >&2
  exit 1
fi
echo "Live server on nats://$listen:$port (store: $store); Ctrl+C stops it"
exec "$server" -a "$listen" -p "$port" -js -sd "$store" -n horn-rush-live
