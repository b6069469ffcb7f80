# bash completion for shoreline-cli: commands, options, option values and files. Everything is
# read from the program's own --help, so that it follows the version installed.

# The command names of "shoreline-cli --help".
_shoreline_cli_commands() {
  "$1" --help 2>/dev/null | awk '/^Commands:/ { listed = 1; next } listed && /^  [a-z]/ { print $1 }'
}

# The options named in a command's help.
_shoreline_cli_options() {
  "$1" "$2" --help 2>/dev/null | grep -oE -- '(^|[[ ])--?[a-zA-Z][a-zA-Z0-9-]*' | tr -d '[ ' | sort -u
}

# The help line of one option ("  --mode MODE   stripes|islands|...").
_shoreline_cli_option_line() {
  "$1" "$2" --help 2>/dev/null | grep -m1 -E -- "^ +$3( |$)"
}

_shoreline_cli() {
  local cur="${COMP_WORDS[COMP_CWORD]}" prev="${COMP_WORDS[COMP_CWORD-1]}"
  local program="${COMP_WORDS[0]}"
  COMPREPLY=()
  if [ "$COMP_CWORD" -eq 1 ]; then
    mapfile -t COMPREPLY < <(compgen -W "$(_shoreline_cli_commands "$program") --help --version" -- "$cur")
    return
  fi
  local command="${COMP_WORDS[1]}"
  if [[ "$prev" == -* ]]; then
    local line placeholder values
    line="$(_shoreline_cli_option_line "$program" "$command" "$prev")"
    placeholder="$(printf '%s\n' "$line" | awk '{ print $2 }')"
    # Choices written a|b|c on the option's line.
    values="$(printf '%s\n' "$line" | grep -oE '[a-z0-9,-]+(\|[a-z0-9,-]+)+' | head -n1 | tr '|' ' ')"
    if [ -n "$values" ]; then
      mapfile -t COMPREPLY < <(compgen -W "$values" -- "$cur")
      return
    fi
    case "$placeholder" in
      DIR) mapfile -t COMPREPLY < <(compgen -d -- "$cur"); return ;;
      PATH) mapfile -t COMPREPLY < <(compgen -f -X '!*.[hH][oO][tT]' -- "$cur"; compgen -d -- "$cur"); return ;;
      FILE* | OUT* | *.bmp* | *.png*) mapfile -t COMPREPLY < <(compgen -f -- "$cur"); return ;;
      [A-Z]*) return ;;  # a number, a name or a text
    esac
  fi
  if [[ "$cur" == -* ]]; then
    mapfile -t COMPREPLY < <(compgen -W "$(_shoreline_cli_options "$program" "$command")" -- "$cur")
    return
  fi
  # A map file, or a folder on the way to one.
  mapfile -t COMPREPLY < <(compgen -f -X '!*.[wW][rR][lL]' -- "$cur"; compgen -d -- "$cur")
}

complete -o filenames -F _shoreline_cli shoreline-cli
