#!/usr/bin/env bash
# Packs the build with CPack and checks the two Debian packages: the files
# each holds, their dependencies from dpkg-shlibdeps (monoslate-cli pulls no
# Qt library; monoslate depends on monoslate-cli), the desktop entry, the
# AppStream metainfo, the manual pages and the bash completion, with
# --opt=value. A missing validator skips its check, says so, and makes the
# test report "skipped".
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
[ "$(find "$work/out" -maxdepth 1 -name '*.deb' | wc -l)" -eq 2 ] \
  || { fail "CPack made other packages than two: $(ls "$work/out")"; exit 1; }
cli_deb="$(ls "$work"/out/monoslate-cli_*.deb)"
window_deb="$(ls "$work"/out/monoslate_*.deb)"
for deb in "$cli_deb" "$window_deb"; do
  name="$(dpkg-deb -f "$deb" Package)"
  echo "check_deb: $(basename "$deb")"
  dpkg-deb -x "$deb" "$work/root"
  dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./||' | grep -v '/$' | sort > "$work/$name.files"
done

expect() {
  local package="$1"
  shift
  for expected in "$@"; do
    grep -qx "$expected" "$work/$package.files" || fail "$package lacks $expected"
  done
}
expect monoslate-cli usr/bin/monoslate-cli usr/share/man/man1/monoslate-cli.1.gz \
  usr/share/bash-completion/completions/monoslate-cli \
  usr/share/cmake/Monoslate/MonoslateConfig.cmake usr/share/cmake/Monoslate/MonoslateConfigVersion.cmake \
  usr/share/cmake/Monoslate/MonoslateFrames.cmake usr/share/cmake/Monoslate/MonoslateTargets.cmake \
  usr/share/doc/monoslate-cli/copyright usr/share/doc/monoslate-cli/changelog.gz
expect monoslate usr/bin/monoslate usr/share/applications/org.monoslate.Monoslate.desktop \
  usr/share/icons/hicolor/scalable/apps/org.monoslate.Monoslate.svg \
  usr/share/metainfo/org.monoslate.Monoslate.metainfo.xml usr/share/man/man1/monoslate.1.gz \
  usr/share/doc/monoslate/copyright usr/share/doc/monoslate/changelog.gz
# Each file in one package only; the window's package holds nothing of the
# command line's.
duplicates="$(sort "$work/monoslate-cli.files" "$work/monoslate.files" | uniq -d)"
[ -z "$duplicates" ] || fail "files in both packages: $duplicates"
grep -q 'cli\|cmake\|bash-completion' "$work/monoslate.files" && fail "monoslate holds command-line files"

# monoslate-cli: no Qt, neither as a dependency nor as a library it loads.
cli_depends="$(dpkg-deb -f "$cli_deb" Depends)"
for library in libjpeg62-turbo libpng16-16; do
  [[ $cli_depends == *"$library"* ]] || fail "monoslate-cli's Depends lacks $library: $cli_depends"
done
[[ ${cli_depends,,} != *qt* ]] || fail "monoslate-cli depends on Qt: $cli_depends"
needed="$(readelf -d "$work/root/usr/bin/monoslate-cli" | awk '/NEEDED/ {print $NF}')"
grep -qi qt <<< "$needed" && fail "monoslate-cli loads a Qt library: $needed"
# librsvg and libheif are opened when an SVG or HEIF picture needs them, not
# at start: recommended, not loaded.
grep -qiE 'rsvg|heif|cairo|glib' <<< "$needed" && fail "monoslate-cli loads librsvg or libheif at start: $needed"
cli_recommends="$(dpkg-deb -f "$cli_deb" Recommends)"
for library in librsvg2-2 libheif1; do
  [[ $cli_recommends == *"$library"* ]] || fail "monoslate-cli's Recommends lacks $library: $cli_recommends"
done
window_depends="$(dpkg-deb -f "$window_deb" Depends)"
for library in libqt6widgets6 "monoslate-cli (= $(dpkg-deb -f "$cli_deb" Version))"; do
  [[ $window_depends == *"$library"* ]] || fail "monoslate's Depends lacks $library: $window_depends"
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
  bash "$(dirname "$0")/completion.sh" "$work/root/usr/share/bash-completion/completions/monoslate-cli" \
    || fail "completion"
else
  missing+=(bash-completion)
fi

[ "$failed" -eq 0 ] || exit 1
if [ ${#missing[@]} -gt 0 ]; then
  echo "check_deb: skipped the checks that need ${missing[*]} (tools/install-deps.sh installs them)"
  exit 77
fi
echo "check_deb: files, dependencies, desktop entry, metainfo, manual pages and completion are right"
