#!/usr/bin/env bash
# The options each command's --help lists are the ones its bash completion
# offers and the ones the manual page describes: none missing, none stale.
#   options_documented.sh MONOSLATE_CLI MANUAL_PAGE_SOURCE COMPLETION_FILE
set -euo pipefail
cli="$1"
manual="$2"
completion="$(realpath "$3")"
[ -f /usr/share/bash-completion/bash_completion ] || { echo "options: bash-completion is missing" >&2; exit 77; }
failed=0

# The long options a help text lists (each name of each, "--center,
# --centre"), one a line, sorted: what stands before an option's description.
listed() {
  "$cli" "$@" --help | grep -E '^ +-' | sed -E 's/^ +//; s/  .*//' | grep -oE -- '--[a-z][a-z0-9-]*' | sort -u
}

# The options the completion offers after "monoslate-cli COMMAND --".
offered() {
  bash -c '
    source /usr/share/bash-completion/bash_completion
    source "$1"
    compopt() { :; }
    COMP_LINE="monoslate-cli $2 --"
    COMP_POINT=${#COMP_LINE}
    COMP_WORDS=(monoslate-cli "$2" --)
    COMP_CWORD=2
    _monoslate_cli
    printf "%s\n" "${COMPREPLY[@]}"' sh "$completion" "$1" | sed 's/=$//' | sort -u
}

# Every option the manual page describes: each *--name* of a line that
# begins with an option, as "*-o*, *--output* _FILE_" does.
described() {
  grep -E '^\*-' "$manual" | grep -oE '\*--[a-z][a-z0-9-]*\*' | tr -d '*' | sort -u
}

all_listed=""
for command in convert render targets; do
  help="$(listed "$command")"
  all_listed+="$help"$'\n'
  if ! diff <(echo "$help") <(offered "$command") > "${TMPDIR:-/tmp}/options.diff.$$"; then
    echo "options: '$command --help' (<) and its completion (>) differ:" >&2
    cat "${TMPDIR:-/tmp}/options.diff.$$" >&2
    failed=1
  fi
  rm -f "${TMPDIR:-/tmp}/options.diff.$$"
done
top="$(listed)"
all_listed+="$top"
# The manual page describes each option once, whichever commands take it.
if ! diff <(echo "$all_listed" | grep . | sort -u) <(described); then
  echo "options: the options the help lists (<) and those the manual page describes (>) differ" >&2
  failed=1
fi
[ "$failed" -eq 0 ] && echo "options: help, completion and manual page list the same options"
exit "$failed"
