# Shared by the install tests: a temporary folder, installing the build, running as a user.
# Sourced with the build folder, the source folder and the application id as $1..$3.
set -euo pipefail
build="$1"
source_dir="$2"
app_id="$3"

fail() {
  echo "FAILED: $*" >&2
  exit 1
}

# Everything of a test lies in one temporary folder that others may enter (an unprivileged
# user must reach the prefix and its own folders in it).
work_root="$(mktemp -d)"
chmod 755 "$work_root"
trap 'rm -rf "$work_root"' EXIT

install_into() {
  cmake --install "$build" --prefix "$1" >/dev/null
}

# The user the programs run as: when the tests run as root, an unprivileged one.
if [ "$(id -u)" -eq 0 ]; then
  run_uid="$(id -u nobody)"
  run_gid="$(id -g nobody)"
else
  run_uid="$(id -u)"
  run_gid="$(id -g)"
fi

# A folder owned by the user the programs run as.
user_folder() {
  mkdir -p "$1"
  [ "$(id -u)" -eq 0 ] && chown "$run_uid:$run_gid" "$1"
  return 0
}

# Runs a command as that user in the current folder, with HOME and the XDG folders given by
# the variables home, data, cache and config, and nothing else of the caller's environment
# but PATH, the sanitizer options and the Qt platform.
as_user() {
  local environment=(env -i "PATH=$PATH" "HOME=$home" "XDG_DATA_HOME=$data" "XDG_CACHE_HOME=$cache"
                     "XDG_CONFIG_HOME=$config" "ASAN_OPTIONS=${ASAN_OPTIONS:-}" "UBSAN_OPTIONS=${UBSAN_OPTIONS:-}")
  if [ "$(id -u)" -eq 0 ]; then
    "${environment[@]}" setpriv --reuid="$run_uid" --regid="$run_gid" --clear-groups -- "$@"
  else
    "${environment[@]}" "$@"
  fi
}

# A user with temporary HOME and XDG folders.
make_user_folders() {
  home="$work_root/home"
  data="$work_root/xdg-data"
  cache="$work_root/xdg-cache"
  config="$work_root/xdg-config"
  for folder in "$home" "$data" "$cache" "$config"; do user_folder "$folder"; done
}

# Every file and folder below a folder, one a line, sorted.
listing() {
  (cd "$1" && find . -mindepth 1 | sort)
}
