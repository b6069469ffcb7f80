# Sourced by ./run, ./test and scripts/fuzz: installs the Debian packages that are missing.
BUILD_PACKAGES="cmake g++ qt6-base-dev libpng-dev zlib1g-dev libfreetype-dev libfontconfig-dev fonts-dejavu-core libgtest-dev libbenchmark-dev libhwy-dev"
FUZZ_PACKAGES="clang libclang-rt-14-dev"

install_missing() {
  local missing=""
  for pkg in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
      missing="$missing $pkg"
    fi
  done
  [ -z "$missing" ] && return 0
  echo "Installing:$missing" >&2
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq >&2 || true
  # shellcheck disable=SC2086
  $sudo apt-get install -y -qq $missing >&2
}

build_jobs() {
  nproc 2>/dev/null || echo 2
}
