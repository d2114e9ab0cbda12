#!/usr/bin/env bash
# Renders the forms in real windows (under an Xvfb of the tests' own) and
# copies the screenshots into docs/images/.
# Usage: scripts/update-screenshots.sh [build-dir]
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build}
cmake --build "$dir" --target test_gui
"$dir"/tests/test_gui --gtest_filter='*Screenshot*'
mkdir -p docs/images
cp "$dir"/screenshots/*.png docs/images/
ls docs/images
