#!/usr/bin/env bash
# The installed game, as a player gets it:
#   scripts/check-install.sh BUILD_DIR          cmake --install into a scratch prefix, then moved
#   scripts/check-install.sh BUILD_DIR --deb    the Debian package: built with CPack, its
#                                               dependencies checked, unpacked into a scratch root
# Each checks the layout (binary, content, desktop entry, metainfo, icons), validates the desktop
# entry and the metainfo, and runs the installed copy from elsewhere: --version, a headless
# autoplay of level 1 that must finish and save in the XDG data folder of a fresh home, and the
# installed level checker (the editor's Check) on a level file outside the content.
set -euo pipefail
build=$(cd "${1:?usage: check-install.sh BUILD_DIR [--deb]}" && pwd)
mode=${2:-}
id=org.wobble.Wobble
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

if [[ $mode == --deb ]]; then
  (cd "$build" && cpack -G DEB -B "$work/pkg" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; fail "cpack could not build the package"; }
  deb=$(ls "$work"/pkg/wobble_*.deb)
  depends=$(dpkg-deb -f "$deb" Depends)
  echo "check-install: $(basename "$deb") depends on: $depends"
  for needed in libsdl2-2.0-0 libsdl2-ttf-2.0-0 libopenal1 libbox2d2 fonts-dejavu-core; do
    [[ $depends == *"$needed"* ]] || fail "the package does not depend on $needed"
  done
  # What apt would do with it on this machine: every dependency must be satisfiable.
  apt-get install --simulate -qq "$deb" >"$work/apt.log" 2>&1 || { cat "$work/apt.log"; fail "apt cannot install the package"; }
  dpkg -x "$deb" "$work/root"
  prefix=$work/root/usr
else
  cmake --install "$build" --prefix "$work/first" >/dev/null
  mv "$work/first" "$work/moved"  # nothing installed may name the prefix
  prefix=$work/moved
fi

game=$prefix/bin/wobble
[[ -x $game ]] || fail "no $game"
checker=$prefix/bin/wobble_levelcheck
[[ -x $checker ]] || fail "no $checker beside the game"
[[ -f $prefix/share/wobble/scenes/main.json ]] || fail "no content in $prefix/share/wobble"
ls "$prefix"/share/wobble/audio/*.wav >/dev/null 2>&1 || fail "no synthesised clips in $prefix/share/wobble/audio"
for size in 16 22 24 32 48 64 128 256 512; do
  [[ -f $prefix/share/icons/hicolor/${size}x${size}/apps/$id.png ]] || fail "no ${size}x${size} icon"
done
[[ -f $prefix/share/icons/hicolor/scalable/apps/$id.svg ]] || fail "no scalable icon"
desktop-file-validate "$prefix/share/applications/$id.desktop" || fail "the desktop entry is not valid"
appstreamcli validate --no-net --no-color "$prefix/share/metainfo/$id.metainfo.xml" >"$work/as.log" ||
  { cat "$work/as.log"; fail "the metainfo is not valid"; }
exec_line=$(sed -n 's/^Exec=//p' "$prefix/share/applications/$id.desktop")
[[ -x $prefix/bin/$exec_line ]] || fail "the menu entry runs '$exec_line', which is not in $prefix/bin"

mkdir -p "$work/home"
run() { (cd / && env -u XDG_DATA_HOME HOME="$work/home" "$game" "$@"); }
version=$(run --version)
[[ $version == "wobble "* ]] || fail "--version printed '$version'"
run --help | grep -qF "(default $prefix/share/wobble)" || fail "the installed game does not read its own content"
result=$(run --headless --level 1 --autoplay 2>"$work/err") || { cat "$work/err"; fail "the autoplay of level 1 failed"; }
[[ $result == *'"finished":true'* ]] || fail "level 1 did not finish: $result"
[[ -f $work/home/.local/share/wobble/savedata.json ]] || fail "no progress in ~/.local/share/wobble"
cp "$prefix/share/wobble/levels/Level1.json" "$work/home/Mine.json"
checked=$(cd / && env -u XDG_DATA_HOME HOME="$work/home" "$checker" --level-file "$work/home/Mine.json" --no-fairness --jobs 1 2>&1) ||
  { echo "$checked"; fail "the installed checker failed on a level file outside the content"; }
[[ $checked == *"level 1: pass"* ]] || fail "the installed checker printed: $checked"
echo "check-install: $version from $prefix: $result"
echo "check-install: the installed checker: ${checked%%$'\n'*}"
