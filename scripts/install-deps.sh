#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need; does nothing when
# they are all present already. Packages given as arguments are installed too
# (the fuzz build asks for its compiler that way).
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config ccache
  libgtest-dev libgmock-dev libbenchmark-dev
  libxml2-dev libopencc-dev libopencc-data libsqlite3-dev libicu-dev
  locales
  libcurl4-openssl-dev libcpp-httplib-dev libminizip-dev
  libmsgpack-cxx-dev libasio-dev libpq-dev postgresql
  qt6-base-dev libxcb1-dev xvfb fonts-noto-cjk
  libsodium-dev libssl-dev tzdata
)
packages+=("$@")

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "installing: ${missing[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
