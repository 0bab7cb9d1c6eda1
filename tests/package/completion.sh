#!/usr/bin/env bash
# Asks the bash completion of monoslate-cli what it offers, as bash would
# on Tab, for a table of command lines (values after a space and after "=",
# options, "--").
#   completion.sh COMPLETION_FILE
set -euo pipefail
completion="$(realpath "$1")"
[ -f /usr/share/bash-completion/bash_completion ] || { echo "completion: bash-completion is missing" >&2; exit 77; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
touch "$work/photo.jpg" "$work/notes.txt" "$work/--dash.png"
failed=0

# offered LINE EXPECTED: LINE as typed, the cursor at its end; EXPECTED the
# words offered, sorted, space-separated.
offered() {
  local line="$1" expected="$2" got
  got="$(cd "$work" && bash -c '
    source /usr/share/bash-completion/bash_completion
    source "$1"
    compopt() { :; } # outside a real completion it has nothing to act on
    COMP_LINE="$2"
    COMP_POINT=${#COMP_LINE}
    # Split as readline does: at blanks and at COMP_WORDBREAKS, such as "=".
    read -ra blanks <<< "$COMP_LINE"
    COMP_WORDS=()
    for word in "${blanks[@]}"; do
      while [[ $word == *=* ]]; do COMP_WORDS+=("${word%%=*}" "="); word="${word#*=}"; done
      COMP_WORDS+=("$word")
    done
    [[ $COMP_LINE == *" " ]] && COMP_WORDS+=("")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    _monoslate_cli
    printf "%s\n" "${COMPREPLY[@]}" | sort | tr "\n" " " | sed "s/ $//"' sh "$completion" "$line")"
  if [ "$got" != "$expected" ]; then
    echo "completion: '$line' offered '$got', not '$expected'" >&2
    failed=1
  fi
}

offered "monoslate-cli con" "convert"
offered "monoslate-cli convert --dither fl" "floyd-steinberg"
offered "monoslate-cli convert --dither=fl" "floyd-steinberg"
offered "monoslate-cli convert --dither=bayer" "bayer2 bayer4 bayer8"
offered "monoslate-cli convert --gamma=l" "linear"
offered "monoslate-cli convert --background=w" "white"
offered "monoslate-cli convert --serpentine=o" "off on"
offered "monoslate-cli convert --he" "--header --help"
offered "monoslate-cli convert --dit" "--dither="
offered "monoslate-cli convert --pro" "--progmem"
offered "monoslate-cli convert --type=ui" "uint8_t"
offered "monoslate-cli convert --align=1" "1 16"
offered "monoslate-cli convert pho" "photo.jpg"
offered "monoslate-cli convert -- --d" "--dash.png"
offered "monoslate-cli render --o" "--output="
offered "monoslate-cli convert --layout=" "default gfx pages xbm"
offered "monoslate-cli render --layout x" "xbm"
offered "monoslate-cli convert --start=bottom" "bottom-left bottom-right"
offered "monoslate-cli convert --rot" "--rotate="
offered "monoslate-cli render --wh" "--white-bit="
offered "monoslate-cli convert --target=u8g2" "u8g2-bitmap u8g2-buffer u8g2-xbm"
offered "monoslate-cli render --target lvgl9" "lvgl9 lvgl9-bin"
offered "monoslate-cli convert --display=" "epaper oled"
offered "monoslate-cli t" "targets"
offered "monoslate-cli targets --" "--help"
offered "monoslate-cli convert --colours=bw" "bw bwr bwy"
offered "monoslate-cli render --dep" "--depth="
offered "monoslate-cli convert --flip=b" "both"
[ "$failed" -eq 0 ] && echo "completion: every line offered what it should"
exit "$failed"
