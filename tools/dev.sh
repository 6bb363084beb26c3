#!/usr/bin/env bash
# Installs what is missing, builds, and starts the tool or runs every test.
#   tools/dev.sh start   build, then start the tool
#   tools/dev.sh test    build and test normally, then again with AddressSanitizer and
#                        UndefinedBehaviorSanitizer, then the scheme's threads test with
#                        ThreadSanitizer, then 5000 inputs of every fuzz target under
#                        libFuzzer
#   tools/dev.sh build   build only (build/release)
#   tools/dev.sh fuzz [SECONDS]
#                        build the fuzz targets for libFuzzer (clang, with AddressSanitizer
#                        and UndefinedBehaviorSanitizer) and run each for SECONDS (default 60)
#   tools/dev.sh windows cross-build for 64-bit Windows with mingw-w64 (build/windows), run its
#                        tests under wine, and write build/windows/quillan-windows-x86_64.zip
#   tools/dev.sh package build the Debian package build/release/quillan_<version>_amd64.deb,
#                        then install it with apt, use it, and purge it again
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

# Debian packages the build and the tests need. Crypto++ and Botan are test oracles only;
# GMP does the big-number arithmetic. clang and its runtime libraries build
# the fuzz targets for libFuzzer.
# tango-icon-theme (public domain) gives the toolbar's pictures; a CJK font shows Chinese.
# The window's tests run it under Xvfb and drive it through real X input (xdotool), the
# clipboard (xclip) and the accessibility bus (AT-SPI from Python).
packages=(build-essential cmake ninja-build pkg-config zlib1g-dev libgtk-3-dev
          libgtest-dev libgmock-dev libbenchmark-dev libcrypto++-dev libbotan-2-dev
          libssl-dev libgmp-dev tango-icon-theme fonts-wqy-microhei
          xvfb xdotool xclip dbus-x11 at-spi2-core python3 python3-gi python3-pyatspi
          gir1.2-atspi-2.0 imagemagick clang libclang-rt-dev)

# What the Debian package needs: dpkg-shlibdeps (dpkg-dev, file) finds its dependencies; its
# test checks the desktop entry, the AppStream metadata, the manual pages and the completion.
package_packages=(dpkg-dev file desktop-file-utils appstream man-db bash-completion)

# What the Windows build adds: the mingw-w64 cross compiler (posix threads) and its zlib,
# GoogleTest's sources, and wine with a Chinese locale to run the programs and tests.
windows_packages=(g++-mingw-w64-x86-64-posix libz-mingw-w64-dev googletest wine wine64 locales)

install_missing() {  # install_missing [PACKAGE...] (default: the packages above)
  local missing=()
  local wanted=("$@")
  [ ${#wanted[@]} -eq 0 ] && wanted=("${packages[@]}")
  for p in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -q
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
}

jobs=$(nproc)

configure() {  # configure DIR [cmake options...]
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
}

build() {  # build DIR [cmake options...]
  local dir=$1; shift
  configure "$dir" "$@"
  cmake --build "$dir" -j "$jobs"
}

run_tests() {  # run_tests DIR
  ctest --test-dir "$1" -j "$jobs" --output-on-failure --timeout 300
}

# Each fuzz target from its seed corpus, with the libFuzzer options given (how long, or how
# many inputs). What the fuzzer finds goes to a scratch directory, so the corpora in the tree
# stay as they are; a crash, leak, hang or sanitizer report stops the run with the input that
# caused it.
run_fuzz() {  # run_fuzz LIBFUZZER_OPTION...
  CC=clang CXX=clang++ configure build/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILLAN_FUZZ=ON \
    -DQUILLAN_SANITIZE=ON -DQUILLAN_BUILD_BENCH=OFF
  cmake --build build/fuzz -j "$jobs" --target fuzz_targets
  local scratch
  scratch=$(mktemp -d)
  for program in build/fuzz/fuzz/fuzz_*; do
    [ -x "$program" ] || continue
    local name=${program##*/fuzz_}
    mkdir -p "$scratch/$name"
    echo "fuzzing $name ($*)"
    if ! "$program" "$scratch/$name" "fuzz/corpus/$name" "$@" -timeout=60 \
        -rss_limit_mb=4096 -artifact_prefix="$scratch/" -print_final_stats=1 \
        > "$scratch/$name.log" 2>&1; then
      tail -n 60 "$scratch/$name.log"
      echo "fuzz target $name failed; its input and log are in $scratch" >&2
      return 1
    fi
    grep -E "^stat::number_of_executed_units" "$scratch/$name.log" || true
  done
  rm -rf "$scratch"
}

# The Windows programs and a short read-me in one zip.
windows_zip() {
  local stage=build/windows/zip
  rm -rf "$stage" build/windows/quillan-windows-x86_64.zip
  mkdir -p "$stage"
  cp build/windows/src/quillan.exe build/windows/src/quillan-cli.exe "$stage/"
  # Windows' own editors expect CR LF line ends.
  sed 's/$/\r/' resources/windows/README.txt > "$stage/README.txt"
  (cd "$stage" && cmake -E tar cf ../quillan-windows-x86_64.zip --format=zip \
     quillan.exe quillan-cli.exe README.txt)
  echo "Windows build: build/windows/quillan-windows-x86_64.zip"
}

case "${1:-}" in
  start)
    install_missing
    # The same configuration as the test build, so that either reuses what the other built.
    configure build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo
    cmake --build build/release -j "$jobs" --target quillan quillan-cli
    # Without a display the tool says so in one line and points to quillan-cli.
    exec build/release/src/quillan
    ;;
  test)
    install_missing
    build build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo
    run_tests build/release
    build build/sanitize -DCMAKE_BUILD_TYPE=Debug -DQUILLAN_SANITIZE=ON -DQUILLAN_BUILD_BENCH=OFF
    ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 run_tests build/sanitize
    # The scheme's entry points called from many threads, under ThreadSanitizer: only that
    # test program and what it links are built. Address-space randomisation is off for it,
    # since ThreadSanitizer cannot map its shadow memory under some kernels' settings.
    configure build/tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILLAN_TSAN=ON \
      -DCMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE=PRE_TEST \
      -DQUILLAN_BUILD_BENCH=OFF
    cmake --build build/tsan -j "$jobs" --target app_scheme_session_test
    TSAN_OPTIONS=halt_on_error=1 setarch "$(uname -m)" -R build/tsan/tests/app_scheme_session_test
    # A fixed seed and number of inputs, so that the step gives the same answer every time.
    run_fuzz -seed=1 -runs=5000
    ;;
  fuzz)
    install_missing
    run_fuzz -max_total_time="${2:-60}"
    ;;
  build)
    install_missing
    build build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo
    ;;
  windows)
    install_missing "${packages[@]}" "${windows_packages[@]}"
    # The build-time tools (and the Linux quillan-cli that the Windows one is held to) come
    # from the native build, in the same configuration as the test build.
    configure build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo
    cmake --build build/release -j "$jobs" --target gbk_literals form_tool image_tool quillan-cli
    build build/windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
      -DCMAKE_BUILD_TYPE=Release -DQUILLAN_HOST_TOOLS="$root/build/release/host-tools.cmake"
    # shellcheck source=tools/wine_env.sh
    . tools/wine_env.sh
    trap quillan_wine_stop EXIT
    run_tests build/windows
    # quillan-cli.exe held to the Linux quillan-cli on random cases of every command, and the
    # window driven end to end on a virtual screen.
    python3 tests/windows/cli_differential.py --linux build/release/src/quillan-cli \
      --exe build/windows/src/quillan-cli.exe
    tests/windows/e2e.sh build/windows build/release/src/quillan-cli
    windows_zip
    ;;
  package)
    install_missing "${packages[@]}" "${package_packages[@]}"
    configure build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo
    cmake --build build/release -j "$jobs" --target quillan quillan-cli quillan_docs
    rm -f build/release/quillan_*.deb
    (cd build/release && cpack -G DEB)
    tests/package/install_test.sh build/release/quillan_*_amd64.deb
    ;;
  *)
    echo "usage: tools/dev.sh start|test|build|windows|package|fuzz [SECONDS]" >&2
    exit 2
    ;;
esac
