# fish completion for shoreline-cli: commands, options, option values and files, read from the
# program's own --help so that they follow the version installed.

function __shoreline_cli_commands
    shoreline-cli --help 2>/dev/null | awk '/^Commands:/ { listed = 1; next }
        listed && /^  [a-z]/ { name = $1; $1 = ""; sub(/^ +/, ""); print name "\t" $0 }'
end

function __shoreline_cli_options
    set -l command (commandline -opc)[2]
    shoreline-cli $command --help 2>/dev/null | string match -ar -- '(?:^|[\[ ])(--?[a-zA-Z][a-zA-Z0-9-]*)' \
        | string match -r -- '^--?[a-zA-Z].*' | sort -u
end

# The a|b|c choices on the help line of the option before the cursor.
function __shoreline_cli_values
    set -l words (commandline -opc)
    set -l option $words[-1]
    shoreline-cli $words[2] --help 2>/dev/null | string match -r -- "^ +$option( .*|)\$" | head -n1 \
        | string match -ar -- '[a-z0-9,-]+(?:\|[a-z0-9,-]+)+' | head -n1 | string split '|'
end

function __shoreline_cli_after_choice_option
    set -l words (commandline -opc)
    test (count $words) -ge 3; and string match -q -- '-*' $words[-1]; and test -n "(__shoreline_cli_values)"
end

complete -c shoreline-cli -f
complete -c shoreline-cli -n __fish_use_subcommand -a '(__shoreline_cli_commands)'
complete -c shoreline-cli -n __fish_use_subcommand -l help -d 'list the commands'
complete -c shoreline-cli -n __fish_use_subcommand -l version -d 'version and licence'
complete -c shoreline-cli -n 'not __fish_use_subcommand; and __shoreline_cli_after_choice_option' -a '(__shoreline_cli_values)'
complete -c shoreline-cli -n 'not __fish_use_subcommand; and string match -q -- "-*" (commandline -ct)' -a '(__shoreline_cli_options)'
complete -c shoreline-cli -n 'not __fish_use_subcommand; and not __shoreline_cli_after_choice_option' -a '(__fish_complete_suffix .wrl)'
