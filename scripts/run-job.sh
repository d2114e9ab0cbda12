#!/usr/bin/env bash
# The sample payable job end to end, as a person runs it on a fresh machine:
# installs what is missing, builds the shell and what it loads and starts,
# sets up the embedded installation when there is none (qvshell init; an
# existing one keeps its data and gets this build's programs), starts its
# application server, runs VKLB58 with the sample user's scheme "sample" at
# once and prints the job's result, the balances' summary. A server this
# script started is stopped again, however the run ends.
# Usage: scripts/run-job.sh [build-dir]      (the installation: qvshell's default, or $QVN_HOME)
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build}
scripts/install-deps.sh
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$dir" --target qvshell -j"$(nproc)"
shell="$dir/suite/shell/qvshell"
"$shell" init
serving=$("$shell" serve)
echo "$serving"
case "$serving" in
  *"qvserver started"*) trap '"$shell" stop' EXIT ;;
esac
"$shell" run VKLB58 --scheme sample --mode now
