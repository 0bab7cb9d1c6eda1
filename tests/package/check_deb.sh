#!/usr/bin/env bash
# Packs the build with CPack and checks the Debian package: the files it
# holds, its dependencies from dpkg-shlibdeps, the desktop entry, the
# AppStream metainfo, the manual pages and the bash completion. A missing
# validator skips its check, says so, and makes the test report "skipped".
#   check_deb.sh BUILD_FOLDER
set -euo pipefail
build="$(realpath "$1")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failed=0
missing=()
fail() { echo "check_deb: $*" >&2; failed=1; }
have() { command -v "$1" >/dev/null || { missing+=("$1"); return 1; }; }

(cd "$work" && cpack --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1) \
  || { cat "$work/cpack.log" >&2; exit 1; }
deb="$(ls "$work"/out/monoslate_*.deb)"
echo "check_deb: $(basename "$deb")"
dpkg-deb -x "$deb" "$work/root"
dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./||' | sort > "$work/files"
for expected in usr/bin/monoslate usr/bin/monoslate-cli \
    usr/share/applications/org.monoslate.Monoslate.desktop \
    usr/share/icons/hicolor/scalable/apps/org.monoslate.Monoslate.svg \
    usr/share/metainfo/org.monoslate.Monoslate.metainfo.xml \
    usr/share/man/man1/monoslate.1.gz usr/share/man/man1/monoslate-cli.1.gz \
    usr/share/bash-completion/completions/monoslate-cli \
    usr/share/doc/monoslate/copyright usr/share/doc/monoslate/changelog.gz; do
  grep -qx "$expected" "$work/files" || fail "the package lacks $expected"
done
grep -qE '^usr/lib/([a-z0-9_-]+/)?cmake/Monoslate/MonoslateConfig.cmake$' "$work/files" \
  || fail "the package lacks the CMake package"
depends="$(dpkg-deb -f "$deb" Depends)"
for library in libqt6widgets6 libjpeg62-turbo libpng16-16; do
  [[ $depends == *"$library"* ]] || fail "Depends lacks $library: $depends"
done

desktop="$work/root/usr/share/applications/org.monoslate.Monoslate.desktop"
grep -qx 'Exec=monoslate %F' "$desktop" || fail "the desktop entry does not pass files"
if have desktop-file-validate; then
  desktop-file-validate "$desktop" || fail "desktop-file-validate"
fi
if have appstreamcli; then
  appstreamcli validate --no-net "$work/root/usr/share/metainfo/org.monoslate.Monoslate.metainfo.xml" \
    || fail "appstreamcli validate"
fi
if have man; then
  for page in monoslate monoslate-cli; do
    warnings="$(MANWIDTH=80 man --warnings -l -Tutf8 "$work/root/usr/share/man/man1/$page.1.gz" 2>&1 >/dev/null)"
    [ -z "$warnings" ] || fail "man $page: $warnings"
    MANWIDTH=80 man -l "$work/root/usr/share/man/man1/$page.1.gz" 2>/dev/null | grep -q '^SYNOPSIS' \
      || fail "man $page shows no SYNOPSIS"
  done
fi
if [ -f /usr/share/bash-completion/bash_completion ]; then
  offered="$(bash -c '
    source /usr/share/bash-completion/bash_completion
    source "$1"
    COMP_WORDS=(monoslate-cli convert --dither fl); COMP_CWORD=3; COMP_LINE="${COMP_WORDS[*]}"; COMP_POINT=${#COMP_LINE}
    _monoslate_cli; echo "${COMPREPLY[*]}"
    COMP_WORDS=(monoslate-cli convert --he); COMP_CWORD=2; COMP_LINE="${COMP_WORDS[*]}"; COMP_POINT=${#COMP_LINE}
    _monoslate_cli; echo "${COMPREPLY[*]}"' sh "$work/root/usr/share/bash-completion/completions/monoslate-cli")"
  [ "$offered" = $'floyd-steinberg\n--header --help' ] || fail "completion offered: $offered"
else
  missing+=(bash-completion)
fi

[ "$failed" -eq 0 ] || exit 1
if [ ${#missing[@]} -gt 0 ]; then
  echo "check_deb: skipped the checks that need ${missing[*]} (tools/install-deps.sh installs them)"
  exit 77
fi
echo "check_deb: files, dependencies, desktop entry, metainfo, manual pages and completion are right"
