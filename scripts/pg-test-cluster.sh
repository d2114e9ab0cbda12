#!/usr/bin/env bash
# A throw-away PostgreSQL cluster for one test run: initialised in a fresh
# temporary folder, listening only on a socket in that folder, owned by an
# unprivileged user (the server refuses to run as root).
#
#   scripts/pg-test-cluster.sh start [durable]
#                                      prints "export QVN_TEST_POSTGRESQL=<uri>" and
#                                      "export QVN_PG_TEST_CLUSTER=<folder>" for eval;
#                                      durable: a commit is confirmed only once it is
#                                      in the log, so it survives a restart (fault tests)
#   scripts/pg-test-cluster.sh stop <folder>
#                                      stops the server and removes the folder
#   scripts/pg-test-cluster.sh restart <folder> [seconds]
#                                      stops the server at once (as a crash would),
#                                      waits, and starts it again (fault tests)
#
# Without PostgreSQL installed, start prints a note on stderr and nothing on
# stdout; with CI=true that is a failure.
set -euo pipefail

pg_bindir() {
  local dir
  if command -v pg_config >/dev/null && [ -x "$(pg_config --bindir)/initdb" ]; then
    pg_config --bindir; return
  fi
  dir=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1 || true)
  if [ -n "$dir" ] && [ -x "$dir/initdb" ]; then echo "$dir"; fi
}

# Runs a command as the cluster's owner: the caller, or "postgres" under root.
as_owner() {
  if [ "$(id -u)" -eq 0 ]; then
    runuser -u postgres -- "$@"
  else
    "$@"
  fi
}

# Durability is worth nothing in a cluster that lives for one run, unless a
# test restarts it: the folder's "durable" mark keeps its commits across that.
start_server() {
  local commit="-c synchronous_commit=off"
  if [ -e "$2/durable" ]; then commit="-c synchronous_commit=on"; fi
  as_owner "$1/pg_ctl" -D "$2/data" -l "$2/server.log" -w -t 60 \
    -o "-k $2 -c listen_addresses='' -c fsync=off $commit -c full_page_writes=off -c max_connections=200" \
    start >/dev/null
}

start() {
  local bindir folder
  bindir=$(pg_bindir)
  if [ -z "$bindir" ]; then
    echo "pg-test-cluster: PostgreSQL is not installed; its tests will be skipped" >&2
    if [ "${CI:-}" = "true" ]; then exit 1; fi
    return 0
  fi
  if [ "$(id -u)" -eq 0 ] && ! id postgres >/dev/null 2>&1; then
    useradd --system --user-group --home-dir /var/lib/postgresql --shell /usr/sbin/nologin postgres
  fi
  folder=$(mktemp -d /tmp/qvn-pg.XXXXXX)
  chmod 755 "$folder"
  if [ "${1:-}" = "durable" ]; then touch "$folder/durable"; fi
  if [ "$(id -u)" -eq 0 ]; then chown postgres: "$folder"; fi
  as_owner "$bindir/initdb" -D "$folder/data" -U qvn -A trust -E UTF8 --locale=C.UTF-8 --no-sync >"$folder/initdb.log" 2>&1 ||
    { cat "$folder/initdb.log" >&2; exit 1; }
  start_server "$bindir" "$folder" || { cat "$folder/server.log" >&2; exit 1; }
  as_owner "$bindir/createdb" -h "$folder" -U qvn qvntest
  echo "export QVN_TEST_POSTGRESQL='postgresql:///qvntest?host=$folder&user=qvn'"
  echo "export QVN_PG_TEST_CLUSTER='$folder'"
}

stop() {
  local folder=${1:-} bindir
  [ -n "$folder" ] && [ -d "$folder/data" ] || return 0
  bindir=$(pg_bindir)
  as_owner "$bindir/pg_ctl" -D "$folder/data" -m immediate -w stop >/dev/null 2>&1 || true
  rm -rf "$folder"
}

restart() {
  local folder=${1:-} seconds=${2:-0} bindir
  [ -n "$folder" ] && [ -d "$folder/data" ] || { echo "pg-test-cluster: no cluster in '$folder'" >&2; exit 1; }
  bindir=$(pg_bindir)
  as_owner "$bindir/pg_ctl" -D "$folder/data" -m immediate -w stop >/dev/null
  sleep "$seconds"
  start_server "$bindir" "$folder" || { tail -n 20 "$folder/server.log" >&2; exit 1; }
}

case "${1:-}" in
  start) start "${2:-}" ;;
  stop) stop "${2:-}" ;;
  restart) restart "${2:-}" "${3:-0}" ;;
  *) echo "usage: $0 start | stop <folder> | restart <folder> [seconds]" >&2; exit 2 ;;
esac
