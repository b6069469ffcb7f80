# The installed desktop entry, metainfo and MIME type pass their validators; the man pages
# render without warnings and name every option of the programs' --help; the completions
# load in bash, zsh and fish and offer the commands.
. "$(dirname "$0")/support.sh"
prefix="$work_root/prefix"
install_into "$prefix"
share="$prefix/share"
cli="$prefix/bin/shoreline-cli"

for file in "applications/$app_id.desktop" "metainfo/$app_id.metainfo.xml" "mime/packages/$app_id.xml" \
            "icons/hicolor/scalable/apps/$app_id.svg" "shoreline/tilesets/DefaultTileset.res" \
            "man/man1/shoreline-cli.1" "bash-completion/completions/shoreline-cli" \
            "zsh/vendor-completions/_shoreline-cli" "fish/vendor_completions.d/shoreline-cli.fish" \
            "doc/shoreline/copyright"; do
  [ -f "$share/$file" ] || fail "not installed: share/$file"
done
for size in 16 22 24 32 48 64 128 256; do
  png="$share/icons/hicolor/${size}x${size}/apps/$app_id.png"
  [ -f "$png" ] || fail "no ${size}px icon"
  file "$png" | grep -q "PNG image data, $size x $size" || fail "$png is not a $size x $size PNG"
done

desktop-file-validate "$share/applications/$app_id.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$share/metainfo/$app_id.metainfo.xml" >"$work_root/appstream.log" 2>&1 ||
  { cat "$work_root/appstream.log" >&2; fail "appstreamcli validate"; }
grep -q "<release version=\"$("$cli" --version | head -n1 | awk '{ print $2 }')\"" \
  "$share/metainfo/$app_id.metainfo.xml" || fail "the metainfo's release is not this version"
xmllint --noout "$share/mime/packages/$app_id.xml" || fail "xmllint on the MIME type"
# The MIME type and the desktop entry name each other.
grep -q "MimeType=application/x-max-map;" "$share/applications/$app_id.desktop" || fail "desktop entry MIME type"
grep -q 'type="application/x-max-map"' "$share/mime/packages/$app_id.xml" || fail "MIME type name"

# Man pages: no warnings, and every option of every --help is in them.
check_man() {
  local page="$1"
  shift
  local warnings text
  warnings="$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)"
  [ -z "$warnings" ] || fail "man -l $page: $warnings"
  text="$(MANWIDTH=200 man -l "$page" 2>/dev/null)"
  local help option
  for help in "$@"; do
    for option in $(eval "$help" | grep -oE -- '(^|[[ ])--?[a-zA-Z][a-zA-Z0-9-]*' | tr -d '[ ' | sort -u); do
      grep -qF -- "$option" <<<"$text" || fail "$page lacks $option of: $help"
    done
  done
}
commands="$("$cli" --help | awk '/^Commands:/ { listed = 1; next } listed && /^  [a-z]/ { print $1 }')"
[ -n "$commands" ] || fail "shoreline-cli --help lists no commands"
helps=("\"$cli\" --help")
for command in $commands; do helps+=("\"$cli\" $command --help"); done
check_man "$share/man/man1/shoreline-cli.1" "${helps[@]}"
if [ -x "$prefix/bin/shoreline" ]; then
  check_man "$share/man/man1/shoreline.1" "\"$prefix/bin/shoreline\" --help"
fi

# Completions: they load, and offer the commands, the options and the choices of an option.
completions="$share/bash-completion/completions/shoreline-cli"
bash -n "$completions" || fail "bash -n"
zsh -n "$share/zsh/vendor-completions/_shoreline-cli" || fail "zsh -n"
fish -n "$share/fish/vendor_completions.d/shoreline-cli.fish" || fail "fish -n"
cd "$work_root"
offered="$(PATH="$prefix/bin:$PATH" bash -c '
  source "$1"
  COMP_WORDS=(shoreline-cli ""); COMP_CWORD=1; _shoreline_cli; echo "${COMPREPLY[*]}"
  COMP_WORDS=(shoreline-cli generate --mi); COMP_CWORD=2; _shoreline_cli; echo "${COMPREPLY[*]}"
  COMP_WORDS=(shoreline-cli generate --quality ""); COMP_CWORD=3; _shoreline_cli; echo "${COMPREPLY[*]}"' _ "$completions")"
for command in $commands; do
  printf '%s\n' "$offered" | head -n1 | grep -qw -- "$command" || fail "bash completion does not offer $command: $offered"
done
[ "$(printf '%s\n' "$offered" | sed -n 2p)" = "--mirror" ] || fail "bash completion of --mi: $offered"
[ "$(printf '%s\n' "$offered" | sed -n 3p)" = "high normal low very-low" ] || fail "bash completion of --quality: $offered"
# zsh, with the completion system's calls written out as prints.
offered="$(PATH="$prefix/bin:$PATH" zsh -f -c '
  _describe() { print -l -- ${(P)4}; }
  compadd() { [[ $1 == -- ]] && shift; print -l -- "$@"; }
  _files() { print files "$@"; }
  words=(shoreline-cli ""); CURRENT=2
  source "$1"' _ "$share/zsh/vendor-completions/_shoreline-cli")"
for command in $commands; do
  grep -q -- "^$command:" <<<"$offered" || fail "zsh completion does not offer $command: $offered"
done
offered="$(PATH="$prefix/bin:$PATH" fish -c 'source $argv[1]; complete -C "shoreline-cli "' "$share/fish/vendor_completions.d/shoreline-cli.fish")"
for command in $commands; do
  grep -q -- "^$command"$'\t' <<<"$offered" || fail "fish completion does not offer $command: $offered"
done
echo "desktop files, man pages and completions: ok"
