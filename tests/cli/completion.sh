#!/usr/bin/env bash
# The bash completion of tarvik95-cli, run as bash runs it: COMP_WORDS set,
# the completion function called, COMPREPLY compared.
# Usage: completion.sh COMPLETION_FILE TARVIK95_CLI SAMPLE_DRIVE
set -uo pipefail
completion=$1 cli=$2 sample=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME=$work XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data
cp -r "$sample" "$work/c"
registry=$work/registry.db
"$cli" --drive "C=$work/c" --registry "$registry" profile save "Menu on" >/dev/null 2>&1 || { echo "profile save failed"; exit 1; }
"$cli" --drive "C=$work/c" --registry "$registry" profile save "Quiet" >/dev/null 2>&1 || exit 1
# The function runs the command as typed: the first word is the program.
source "$completion"
failed=0
# check EXPECTED WORD... : the words typed, the last one being completed.
check() {
    local expected=$1
    shift
    COMP_WORDS=("$cli" "$@")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMP_LINE="${COMP_WORDS[*]}"
    COMP_POINT=${#COMP_LINE}
    COMPREPLY=()
    _tarvik95_cli
    local got
    got=""
    local reply
    for reply in "${COMPREPLY[@]}"; do got+="$reply|"; done
    if [[ $got != "$expected" ]]; then
        echo "FAILED: ${*@Q}: expected '$expected', got '$got'"
        failed=1
    fi
}
check 'show|set|' s
check 'profile|' pro
check 'BootMenu=|BootMenuDefault=|BootMenuDelay=|BootMulti=|' set BootM
check 'BootDelay=|BootWarn=|BootSafe=|BootWin=|BootGUI=|DoubleBuffer=|BootKeys=|DBLSpace=|BootMenu=|DRVSpace=|BootMenuDefault=|LoadTop=|BootMenuDelay=|Logo=|BootMulti=|Network=|' --drive C=x set ''
check '--drive|--dry-run|' set --dr
check '--clamp|' set BootMenu=1 --cl
check '--json|' --js
check 'list|load|' profile l
check 'Menu on|' --registry "$registry" profile load M
check 'Menu on|Quiet|' --registry "$registry" profile delete ''
check 'Quiet|' --registry "$registry" profile show Q
check '' --registry "$work/none.db" profile show ''
exit $failed
