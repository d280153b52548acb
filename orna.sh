#!/usr/bin/env bash
# Set up, build and run Orna.
#   ./orna.sh            install what is missing, build, open the example assessment
#   ./orna.sh test       install what is missing, build, run every test
#   ./orna.sh sanitize   build with AddressSanitizer and UBSan into build-asan/ and run the tests
#   ./orna.sh fuzz [S]   build the fuzz targets with clang into build-fuzz/ and fuzz S seconds each
#   ./orna.sh package    build the Debian package build/orna_VERSION_ARCH.deb and check it with lintian
set -euo pipefail
cd "$(dirname "$0")"
top=$(pwd)

packages=(
  cmake g++ make pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev libgl-dev
  libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev
  fonts-liberation xvfb xauth x11-utils openbox xdotool qt6-gtk-platformtheme
  clang-14 libclang-rt-14-dev
  poppler-utils python3 python3-pil giflib-tools unrtf
  libxlsxwriter-dev python3-openpyxl
  desktop-file-utils appstream-util shared-mime-info xdg-utils lintian dpkg-dev file
  libfile-mimeinfo-perl bash-completion
)

install_missing() {
  local missing=()
  for p in "${packages[@]}"; do
    dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local cmd=(apt-get install -y --no-install-recommends "${missing[@]}")
  if [ "$(id -u)" -eq 0 ]; then
    apt-get update -qq && DEBIAN_FRONTEND=noninteractive "${cmd[@]}"
  elif command -v sudo >/dev/null 2>&1; then
    sudo apt-get update -qq && sudo DEBIAN_FRONTEND=noninteractive "${cmd[@]}"
  else
    echo "Please install the missing packages first:" >&2
    echo "  apt-get update && ${cmd[*]}" >&2
    exit 1
  fi
}

jobs=$(nproc 2>/dev/null || echo 2)

build() { # build DIR [cmake options...]
  local dir=$1; shift
  cmake -S "$top" -B "$top/$dir" "$@" >/dev/null
  cmake --build "$top/$dir" -j "$jobs"
}

# Each widget test starts an X server and a window manager of its own (tests/xsession.sh).
run_tests() { # run_tests DIR [ctest options...]
  local dir=$1; shift
  ctest --test-dir "$top/$dir" --output-on-failure -j "$jobs" "$@"
}

example="$top/examples/dam.orn"

case "${1:-run}" in
  run)
    install_missing
    build build
    if [ -x build/bin/orna ]; then
      if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
        exec build/bin/orna "$example"
      fi
      echo "No display: writing the example's report to build/dam.pdf instead."
      build/bin/orna-cli report "$example" --pdf build/dam.pdf
      echo "Wrote build/dam.pdf"
    else
      build/bin/orna-cli info "$example"
      build/bin/orna-cli scores "$example"
    fi
    ;;
  test)
    install_missing
    build build
    # The package too, so that lintian checks it with the rest.
    (cd build && cpack -G DEB >/dev/null)
    run_tests build -LE fuzz-long
    ;;
  sanitize)
    install_missing
    build build-asan -DORNA_SANITIZE=ON -DORNA_BENCH=OFF
    ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 LSAN_OPTIONS="suppressions=$top/tests/lsan.supp" \
      run_tests build-asan -LE fuzz-long
    # Loading spreads over threads: the model's tests again under ThreadSanitizer.
    cmake -S "$top" -B "$top/build-tsan" -DORNA_TSAN=ON -DORNA_BENCH=OFF >/dev/null
    cmake --build "$top/build-tsan" -j "$jobs" --target test_model
    TSAN_OPTIONS=halt_on_error=1:allocator_may_return_null=1 ctest --test-dir "$top/build-tsan" --output-on-failure -R '^test_model$'
    ;;
  fuzz)
    install_missing
    build build-fuzz -DCMAKE_CXX_COMPILER=clang++-14 -DORNA_FUZZ=ON -DORNA_BENCH=OFF \
      -DORNA_GUI_TESTS=OFF
    ORNA_FUZZ_SECONDS="${2:-60}" ctest --test-dir "$top/build-fuzz" --output-on-failure -L fuzz-long
    ;;
  package)
    install_missing
    build build
    (cd build && cpack -G DEB)
    run_tests build -L dist-package
    echo "Install it with: sudo apt-get install ./build/$(cd build && ls orna_*.deb | tail -n 1)"
    ;;
  *)
    echo "usage: ./orna.sh [test|sanitize|fuzz [SECONDS]|package]" >&2
    exit 2
    ;;
esac
