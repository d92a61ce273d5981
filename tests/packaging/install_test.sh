#!/usr/bin/env bash
# install_test.sh BUILD_FOLDER VERSION
# Installs the build into a temporary DESTDIR with the package's prefix and uses
# the installed files as a user and a desktop would: the program started from
# another folder records from its installed models; the menu entry, the
# metainfo and the manual page pass their own tools' checks.
set -euo pipefail
build=$(realpath "$1")
expected_version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAILED: $*" >&2
  exit 1
}

DESTDIR="$work/root" cmake --install "$build" --prefix /usr >/dev/null
usr="$work/root/usr"
program="$usr/bin/transmission"
[ -x "$program" ] || fail "no program in bin/"

models=$(find "$usr/share/transmission/ModeliAnimation" -type f | wc -l)
[ "$models" -eq 56 ] || fail "$models part models installed, 56 expected"

for size in 16 24 32 48 64 128 256; do
  icons=("$usr/share/icons/hicolor/${size}x${size}/apps/"*.png)
  [ ${#icons[@]} -eq 1 ] && [ -f "${icons[0]}" ] || fail "no icon of $size pixels"
  [ "$(identify -format %wx%h "${icons[0]}")" = "${size}x${size}" ] ||
    fail "${icons[0]} is not $size pixels square"
  icon_name=$(basename "${icons[0]}" .png)
done

desktop=("$usr/share/applications/"*.desktop)
[ ${#desktop[@]} -eq 1 ] || fail "one desktop entry expected"
desktop-file-validate "${desktop[0]}"
grep -qx "Icon=$icon_name" "${desktop[0]}" || fail "the desktop entry names another icon"
grep -qx "Exec=transmission" "${desktop[0]}" || fail "the desktop entry starts another program"
metainfo=("$usr/share/metainfo/"*.metainfo.xml)
[ ${#metainfo[@]} -eq 1 ] || fail "one metainfo file expected"
appstreamcli validate --no-net "${metainfo[0]}" >"$work/appstream.txt" ||
  fail "metainfo: $(cat "$work/appstream.txt")"
grep -q "<launchable type=\"desktop-id\">$(basename "${desktop[0]}")</launchable>" "${metainfo[0]}" ||
  fail "the metainfo launches another desktop entry"

# The manual page renders and carries every option --help names, and the version.
LC_ALL=C MANWIDTH=100 man -P cat -l "$usr/share/man/man1/transmission.1" >"$work/man.txt" 2>"$work/man-errors.txt"
[ ! -s "$work/man-errors.txt" ] || fail "man: $(cat "$work/man-errors.txt")"
"$program" --help >"$work/help.txt"
options=$(grep -o -- '--[a-z]\+' "$work/help.txt" | sort -u)
[ -n "$options" ] || fail "--help names no options"
for option in $options; do
  grep -q -- "$option" "$work/man.txt" || fail "the manual page lacks $option"
done
version=$("$program" --version)
[ "$version" = "transmission $expected_version" ] || fail "--version says: $version"
grep -q "$version" "$work/man.txt" || fail "the manual page lacks the version"

# From another folder the installed program finds its installed models.
mkdir "$work/elsewhere"
cd "$work/elsewhere"
"$program" --record TFormMasterOpora lecture.avi --frames 20
frames=$(ffprobe -v error -count_frames -select_streams v:0 -show_entries stream=nb_read_frames \
  -of csv=p=0 lecture.avi)
[ "$frames" = 20 ] || fail "ffprobe counts $frames frames, 20 expected"

# A copy of the program with no models anywhere says where it looked.
mkdir -p "$work/alone/bin"
cp "$program" "$work/alone/bin/"
if "$work/alone/bin/transmission" --record TFormMasterOpora none.avi --frames 2 2>"$work/errors.txt"; then
  fail "recorded without models"
fi
for place in "$work/elsewhere" "$work/alone/share/transmission" "$work/alone"; do
  grep -qx "$place/ModeliAnimation" "$work/errors.txt" ||
    fail "the error does not name $place/ModeliAnimation: $(cat "$work/errors.txt")"
done
[ ! -e none.avi ] || fail "a file was left without models"
echo "installed files checked"
