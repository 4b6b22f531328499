#!/usr/bin/env bash
# Installs what is missing (Debian 12 packages), builds, and then either
# starts the program ("run") or runs every test ("test").
set -euo pipefail
cd "$(dirname "$0")/.."

mode=${1:-run}
case "$mode" in
  run|test) ;;
  *) echo "usage: $0 run|test" >&2; exit 2 ;;
esac

# What building and running the program need: the CUPS client sets the
# default printer, its library prints.
run_packages=(build-essential cmake ninja-build pkg-config qt6-base-dev libgl-dev
              qt6-translations-l10n fonts-ipafont-mincho fonts-ipafont-gothic cups-client
              libcups2-dev)
# What only the tests need: GoogleTest; a CUPS server with cups-pdf queues
# and poppler's tools for the printing test; an X server, a window manager
# and xprop for the desktop test; clang-format for the format check.
test_packages=(libgtest-dev cups printer-driver-cups-pdf poppler-utils xvfb openbox x11-utils
               clang-format)
packages=("${run_packages[@]}")
[[ $mode == test ]] && packages+=("${test_packages[@]}")
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo_cmd=()
  [[ $(id -u) -ne 0 ]] && sudo_cmd=(sudo)
  # Another install (an unattended upgrade, a second build) may hold a
  # package lock: wait for it rather than fail at once. apt waits for the
  # dpkg lock itself; the lock of the package lists and of the downloads it
  # does not wait for (apt 2.6), so those are tried again.
  apt_get() {
    local tries out
    for ((tries = 0; ; tries++)); do
      if out=$("${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive \
                 apt-get -o DPkg::Lock::Timeout=600 "$@" 2>&1); then
        [[ -z $out ]] || printf '%s\n' "$out"
        return 0
      fi
      if ((tries >= 120)) || ! grep -qE 'Could not get lock|Unable to lock' <<<"$out"; then
        printf '%s\n' "$out" >&2
        return 1
      fi
      ((tries > 0)) || echo "waiting for another install to release the package lock..." >&2
      sleep 5
    done
  }
  apt_get update -qq
  apt_get install -y -qq "${missing[@]}"
fi

if [[ $mode == test ]]; then
  # Every source file follows the tree's .clang-format; a file that does not
  # is named, and `clang-format -i FILE` mends it.
  mapfile -d '' sources < <(find app ledger payroll platform printing records registry tests tools \
                                 yearend \( -name '*.cpp' -o -name '*.h' \) -print0)
  clang-format --dry-run -Werror "${sources[@]}"
fi

build=${RAKUMORE_BUILD_DIR:-build}
# Warnings are errors where the developers look (the tests, CI), not in a
# plain build. The two settings build in folders of their own: sharing one,
# each command would rebuild the whole program after the other. Running
# builds no tests, so it needs no GoogleTest.
werror=OFF
tests=OFF
if [[ $mode == test ]]; then
  werror=ON
  tests=ON
  build+=-test
fi
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRAKUMORE_WERROR="$werror" \
      -DBUILD_TESTING="$tests" >/dev/null
cmake --build "$build" --parallel

case "$mode" in
  run) exec "$build/app/rakumore" ;;
  test) cd "$build" && exec ctest --output-on-failure --parallel "$(nproc)" ;;
esac
