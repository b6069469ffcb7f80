# The build installed into a temporary prefix, run by a user with temporary HOME and XDG
# folders from a folder of its own: the command line writes where it runs and reads the shared
# tileset, the app starts installed, and neither writes into the prefix.
. "$(dirname "$0")/support.sh"
prefix="$work_root/prefix"
install_into "$prefix"
make_user_folders
run="$work_root/run"
user_folder "$run"
cd "$run"
prefix_before="$(listing "$prefix")"

# --version, from both programs, without a window.
version="$(as_user "$prefix/bin/shoreline-cli" --version)" || fail "shoreline-cli --version"
case "$version" in "shoreline 0.3.0"*GPL-3.0-or-later*) ;; *) fail "shoreline-cli --version printed: $version" ;; esac
if [ -x "$prefix/bin/shoreline" ]; then
  [ "$(as_user "$prefix/bin/shoreline" --version | head -n1)" = "$(printf '%s\n' "$version" | head -n1)" ] ||
    fail "the two programs show different versions"
  as_user "$prefix/bin/shoreline" --help | grep -q "Usage: shoreline \[OPTIONS\] \[MAP.wrl\]" || fail "shoreline --help"
  set +e
  message="$(as_user "$prefix/bin/shoreline" 2>&1 >/dev/null)"
  code=$?
  set -e
  [ "$code" -eq 1 ] || fail "shoreline without a display exited with $code"
  case "$message" in *"no display"*shoreline-cli*) ;; *) fail "shoreline without a display said: $message" ;; esac
fi

# generate writes random_00.wrl here, painted with the installed built-in tileset; its text is
# drawn by the libraries the program loads when it needs them, without a word on stderr.
output="$(as_user "$prefix/bin/shoreline-cli" generate --seed 7 --clock 1 --quality very-low \
          --set map.width=32 --set map.height=32 --text Shoreline 2>"$work_root/generate.err")" ||
  fail "generate: $output $(cat "$work_root/generate.err")"
[ ! -s "$work_root/generate.err" ] || fail "generate said: $(cat "$work_root/generate.err")"
[ -f "$run/random_00.wrl" ] || fail "generate wrote no random_00.wrl into the current folder ($output)"
grep -q "^file: ./random_00.wrl$" <<<"$output" || fail "generate printed: $output"
[ "$(listing "$prefix")" = "$prefix_before" ] || fail "generate wrote into the prefix"
# A one-shot compile keeps its cache in memory: at most the (empty) cache folder is left.
case "$(listing "$cache")" in "" | ./shoreline) ;; *) fail "the cache folder holds: $(listing "$cache")" ;; esac
[ -d "$data/shoreline/tilesets" ] || fail "no user tileset folder in XDG_DATA_HOME"

# tilesets lists the shared tileset and one the user has.
"$prefix/bin/shoreline-cli" write-default-tileset -o "$data/shoreline/tilesets/Mine.res"
[ "$(id -u)" -eq 0 ] && chown "$run_uid:$run_gid" "$data/shoreline/tilesets/Mine.res"
list="$(as_user "$prefix/bin/shoreline-cli" tilesets)" || fail "tilesets: $list"
grep -qF "$data/shoreline/tilesets/Mine.res" <<<"$list" || fail "tilesets misses the user's: $list"
grep -qF "$prefix/share/shoreline/tilesets/DefaultTileset.res" <<<"$list" ||
  fail "tilesets misses the shared one: $list"

# The app starts installed under the offscreen platform, saves its settings in XDG_CONFIG_HOME
# and writes nothing into the prefix.
if [ -x "$prefix/bin/shoreline" ]; then
  user_folder "$work_root/shot"
  as_user env QT_QPA_PLATFORM=offscreen SHORELINE_SCREENSHOT="$work_root/shot/window.png" \
    "$prefix/bin/shoreline" || fail "the installed app did not start"
  [ -s "$work_root/shot/window.png" ] || fail "the installed app showed no window"
  [ -f "$config/shoreline/shoreline.conf" ] || fail "the app kept no settings in XDG_CONFIG_HOME"
  [ "$(listing "$prefix")" = "$prefix_before" ] || fail "the app wrote into the prefix"
fi
echo "installed programs: ok"
