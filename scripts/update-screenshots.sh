#!/usr/bin/env bash
# Renders the job form's pages and the windows it opens in real windows
# (under an Xvfb of the tests' own) and copies their screenshots into
# docs/images/. The tests' own test form stays in the build folder.
# Usage: scripts/update-screenshots.sh [build-dir]
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build}
cmake --build "$dir" --target test_gui
rm -f "$dir"/screenshots/*.png
"$dir"/tests/test_gui --gtest_filter='*Screenshot*'
mkdir -p docs/images
rm -f docs/images/*.png
for shot in "$dir"/screenshots/*.png; do
    case "$(basename "$shot")" in
    condition-test-form.png) ;;
    *) cp "$shot" docs/images/ ;;
    esac
done
ls docs/images
