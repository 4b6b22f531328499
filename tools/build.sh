#!/usr/bin/env bash
# Installs what is missing (Debian 12 packages), builds, and then either
# starts the program ("run") or runs every test ("test").
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(build-essential cmake ninja-build pkg-config qt6-base-dev libgl-dev
          libgtest-dev fonts-ipafont-mincho fonts-ipafont-gothic cups-client
          libcups2-dev qt6-translations-l10n cups printer-driver-cups-pdf
          poppler-utils)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo_cmd=()
  [[ $(id -u) -ne 0 ]] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
fi

build=${RAKUMORE_BUILD_DIR:-build}
# Warnings are errors where the developers look (the tests, CI), not in a
# plain build. The two settings build in folders of their own: sharing one,
# each command would rebuild the whole program after the other.
werror=OFF
if [[ "${1:-run}" == test ]]; then
  werror=ON
  build+=-test
fi
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRAKUMORE_WERROR="$werror" >/dev/null
cmake --build "$build" --parallel

case "${1:-run}" in
  run) exec "$build/app/rakumore" ;;
  test) cd "$build" && exec ctest --output-on-failure --parallel "$(nproc)" ;;
  *) echo "usage: $0 run|test" >&2; exit 2 ;;
esac
