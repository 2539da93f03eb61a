#!/usr/bin/env bash
# Quarle set-up: installs what is missing, configures, builds, then runs the tests or the demo.
#   ./quarle.sh test   build everything and run every test: the release suite, the same suite
#                      under ASan + UBSan, then each fuzz target for a short seeded run
#   ./quarle.sh demo   build, then update the sample game from a local resource host and run it
#   ./quarle.sh fuzz [SECONDS]   build the fuzz targets with clang and run each for SECONDS
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES=(g++ cmake ninja-build pkg-config
  libmono-2.0-dev mono-runtime mono-mcs
  libcurl4-openssl-dev libssl-dev zlib1g-dev libzip-dev nlohmann-json3-dev libpcre2-dev
  libcpp-httplib-dev googletest libgtest-dev libgmock-dev libbenchmark-dev zip unzip openssl curl
  nginx-light libpng-dev libsdl2-dev libsdl2-ttf-dev fonts-wqy-microhei)
# The fuzz preset needs these: clang and its libFuzzer runtime.
FUZZ_PACKAGES=(clang libclang-rt-14-dev)
# How long `test` runs each fuzz target, and the seed that makes that run repeatable.
FUZZ_TEST_SECONDS=${QUARLE_FUZZ_TEST_SECONDS:-15}
FUZZ_TEST_SEED=${QUARLE_FUZZ_TEST_SEED:-1}
BUILD_DIR=${QUARLE_BUILD_DIR:-build/release}

install_missing() {
  local missing=()
  for p in "${PACKAGES[@]}" "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
}

build() {
  cmake --preset "${1:-release}" >/dev/null
  cmake --build --preset "${1:-release}"
}

case "${1:-}" in
  test)
    install_missing "${FUZZ_PACKAGES[@]}"
    build release
    # In random order, so a test that depends on another one's leftovers fails here, not at random.
    ctest --preset release --schedule-random
    echo "== the same suite under AddressSanitizer + UndefinedBehaviorSanitizer"
    build asan
    ctest --preset asan
    echo "== each fuzz target for ${FUZZ_TEST_SECONDS} s (seed ${FUZZ_TEST_SEED}) on its corpus"
    build fuzz
    exec tests/fuzz/run.sh build/fuzz "$FUZZ_TEST_SECONDS" "$FUZZ_TEST_SEED"
    ;;
  demo)
    install_missing
    build
    # The data folder is kept between runs: a second run finds nothing to update.
    exec samples/demo/run/demo.sh "$BUILD_DIR" "$BUILD_DIR/demo-data"
    ;;
  fuzz)
    # Each fuzz target for SECONDS (60 by default) on its seed corpus; see tests/fuzz/run.sh.
    # Checked before the build: libFuzzer reads a non-number (and 0) as "no time limit".
    if ! [[ "${2:-60}" =~ ^[0-9]+$ && "${2:-60}" -gt 0 ]]; then
      echo "$0 fuzz: SECONDS must be a whole number of seconds, at least 1, not '${2}'" >&2
      exit 2
    fi
    install_missing "${FUZZ_PACKAGES[@]}"
    build fuzz
    exec tests/fuzz/run.sh build/fuzz "${2:-60}"
    ;;
  *)
    echo "usage: $0 test|demo|fuzz [SECONDS]" >&2
    exit 2
    ;;
esac
