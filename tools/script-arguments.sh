# Sourced first by every script in this folder, with its arguments. The scripts take none: --help
# prints the script's opening comment, and anything else is refused with one line before any work
# starts. Shell built-ins only, so that nothing runs before the answer.
birds_script=${BASH_SOURCE[1]}
birds_script_name=${birds_script##*/}
if [ $# -eq 1 ] && { [ "$1" = --help ] || [ "$1" = -h ]; }; then
    printf 'usage: bash tools/%s\n\n' "$birds_script_name"
    while IFS= read -r birds_line; do
        case $birds_line in
            '#!'*) ;;
            '#'*)
                birds_line=${birds_line#\#}
                printf '%s\n' "${birds_line# }"
                ;;
            *) break ;;
        esac
    done < "$birds_script"
    exit 0
fi
if [ $# -gt 0 ]; then
    case $1 in
        -*) printf '%s: unknown option %s (it takes no arguments; see --help)\n' "$birds_script_name" "$1" >&2 ;;
        *) printf '%s: unexpected argument "%s" (it takes no arguments; see --help)\n' "$birds_script_name" "$1" >&2 ;;
    esac
    exit 2
fi
unset birds_script birds_script_name
