# Sourced by ./run, ./test and scripts/fuzz: installs the Debian packages that are missing.
BUILD_PACKAGES="cmake g++ qt6-base-dev libpng-dev zlib1g-dev libfreetype-dev libfontconfig-dev fonts-dejavu-core libgtest-dev libbenchmark-dev libhwy-dev libcli11-dev nlohmann-json3-dev librsvg2-bin"
# ./test also checks the installed files and the Debian package with these.
TEST_PACKAGES="desktop-file-utils appstream libxml2-utils man-db file zsh fish dpkg-dev"
FUZZ_PACKAGES="clang libclang-rt-14-dev"
SCREENSHOT_PACKAGES="xvfb"

install_missing() {
  local missing=""
  for pkg in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
      missing="$missing $pkg"
    fi
  done
  [ -z "$missing" ] && return 0
  echo "Installing the missing Debian packages:$missing" >&2
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  # The installer's own output is kept aside and shown only when the installation fails.
  local log
  log="$(mktemp)"
  $sudo apt-get update -qq >"$log" 2>&1 || true
  # shellcheck disable=SC2086
  if ! $sudo apt-get install -y -qq $missing >>"$log" 2>&1; then
    cat "$log" >&2
    rm -f "$log"
    echo "Could not install:$missing (the installer's output is above)" >&2
    return 1
  fi
  rm -f "$log"
}

build_jobs() {
  nproc 2>/dev/null || echo 2
}
