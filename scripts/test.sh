#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test; the database tests
# run against SQLite and against a throw-away PostgreSQL cluster that lives
# for this run only (scripts/pg-test-cluster.sh), stopped however the tests end.
# Usage: scripts/test.sh [build-dir] [extra cmake args...]
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build}
shift || true
scripts/build.sh "$dir" "$@"
pg_env=$(scripts/pg-test-cluster.sh start)
eval "$pg_env"
trap 'scripts/pg-test-cluster.sh stop "${QVN_PG_TEST_CLUSTER:-}"' EXIT
ctest --test-dir "$dir" --output-on-failure -j"$(nproc)"
# ctest runs each test in a process of its own; the fault tests run once more
# together to print their table of faults and outcomes (docs/job-queue.md).
if [ "${QVN_FAULT_TABLE:-1}" = 1 ] && [ -x "$dir/tests/test_faults" ]; then
  "$dir/tests/test_faults" --gtest_brief=1 | sed -n '/^fault  /,/^\[=/p'
fi
