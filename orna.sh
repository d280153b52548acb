#!/usr/bin/env bash
# Set up, build and run Orna.
#   ./orna.sh            install what is missing, build the programs, open the example assessment
#   ./orna.sh test       install what is missing, build with warnings as errors, make the
#                        package, check the format, run every test
#   ./orna.sh sanitize   build with AddressSanitizer and UBSan into build-asan/ and run the tests
#   ./orna.sh fuzz [S]   build the fuzz targets with clang into build-fuzz/ and fuzz S seconds each
#   ./orna.sh package    build the Debian package build/orna_VERSION_ARCH.deb and check it with lintian
#   ./orna.sh tidy [F]   run clang-tidy (.clang-tidy) over the files F, or over every program source
set -euo pipefail
cd "$(dirname "$0")"
top=$(pwd)

# What each mode installs: building and running the programs, then what the tests, the
# sanitizer builds, the fuzzers and the package need on top of that.
run_packages=(
  cmake g++ make pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev libgl-dev
  nlohmann-json3-dev libxlsxwriter-dev libdeflate-dev fonts-liberation
)
# The tests configure with GoogleTest and Python; the benchmarks build with them.
build_test_packages=(libgtest-dev libgmock-dev libbenchmark-dev python3)
# Widget tests run on an X server and openbox of their own; the save dialog is tried with
# the GTK one as well, driven by xdotool.
test_packages=(
  "${build_test_packages[@]}"
  xvfb xauth x11-utils openbox xdotool qt6-gtk-platformtheme clang-format-14
  poppler-utils python3-pil giflib-tools unrtf python3-openpyxl
  desktop-file-utils appstream-util shared-mime-info xdg-utils lintian dpkg-dev file
  libfile-mimeinfo-perl bash-completion
)
fuzz_packages=(libgtest-dev libgmock-dev python3 clang-14 libclang-rt-14-dev)
tidy_packages=("${build_test_packages[@]}" clang-tidy-14)
package_packages=("${build_test_packages[@]}" lintian dpkg-dev file)
packages=("${run_packages[@]}")

install_missing() { # install_missing [more packages...]
  local missing=()
  packages+=("$@")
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

# The whole tree with its tests and benchmarks.
all_options=(-DORNA_TESTS=ON -DORNA_BENCH=ON)

# Each widget test starts an X server and a window manager of its own (tests/xsession.sh).
run_tests() { # run_tests DIR [ctest options...]
  local dir=$1; shift
  # Widget tests on a loaded machine can lose a race with their X server; a test that
  # fails is run once more, so only one that fails twice fails the run (both outputs show).
  ctest --test-dir "$top/$dir" --output-on-failure -j "$jobs" --repeat until-pass:2 "$@"
}

example="$top/examples/dam.orn"

case "${1:-run}" in
  run)
    install_missing
    # The programs alone: no tests, benchmarks or fuzz replays.
    cmake -S "$top" -B "$top/build" -DORNA_TESTS=OFF -DORNA_BENCH=OFF -DORNA_WERROR=OFF >/dev/null
    cmake --build "$top/build" -j "$jobs" --target orna orna-cli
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
    install_missing "${test_packages[@]}"
    build build "${all_options[@]}" -DORNA_WERROR=ON
    # The package too, so that lintian checks it with the rest.
    (cd build && cpack -G DEB >/dev/null)
    "$top/tools/check-format.sh" "$top"
    run_tests build -LE fuzz-long
    ;;
  sanitize)
    install_missing "${test_packages[@]}"
    build build-asan -DORNA_SANITIZE=ON -DORNA_TESTS=ON -DORNA_BENCH=OFF
    ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 LSAN_OPTIONS="suppressions=$top/tests/lsan.supp" \
      run_tests build-asan -LE fuzz-long
    # Loading and the rank odds spread over threads: their tests again under ThreadSanitizer.
    cmake -S "$top" -B "$top/build-tsan" -DORNA_TSAN=ON -DORNA_TESTS=ON -DORNA_BENCH=OFF >/dev/null
    cmake --build "$top/build-tsan" -j "$jobs" --target test_model test_uncertainty
    TSAN_OPTIONS=halt_on_error=1:allocator_may_return_null=1 ctest --test-dir "$top/build-tsan" --output-on-failure -R '^test_(model|uncertainty)$'
    ;;
  fuzz)
    install_missing "${fuzz_packages[@]}"
    cmake -S "$top" -B "$top/build-fuzz" -DCMAKE_CXX_COMPILER=clang++-14 -DORNA_FUZZ=ON \
      -DORNA_TESTS=ON -DORNA_BENCH=OFF >/dev/null
    cmake --build "$top/build-fuzz" -j "$jobs" --target fuzz_csv fuzz_ini fuzz_json fuzz_markup fuzz_reader
    ORNA_FUZZ_SECONDS="${2:-60}" ctest --test-dir "$top/build-fuzz" --output-on-failure -L fuzz-long
    ;;
  package)
    install_missing "${package_packages[@]}"
    build build "${all_options[@]}" -DORNA_WERROR=OFF
    (cd build && cpack -G DEB)
    run_tests build -L dist-package
    echo "Install it with: sudo apt-get install ./build/$(cd build && ls orna_*.deb | tail -n 1)"
    ;;
  tidy)
    # clang-tidy over the sources named on the line, or over every source of the programs.
    install_missing "${tidy_packages[@]}"
    cmake -S "$top" -B "$top/build" "${all_options[@]}" >/dev/null
    shift
    if [ $# -eq 0 ]; then
      mapfile -t files < <(cd "$top" && git ls-files '*.cpp' | grep -Ev '^(tests|bench|fuzz)/')
      set -- "${files[@]}"
    fi
    printf '%s\n' "$@" | xargs -P "$jobs" -n 4 clang-tidy-14 -p "$top/build" --quiet
    ;;
  *)
    echo "usage: ./orna.sh [test|sanitize|fuzz [SECONDS]|package|tidy [FILE...]]" >&2
    exit 2
    ;;
esac
