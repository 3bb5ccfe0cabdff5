#!/usr/bin/env bash
# `cpack -G DEB` makes a .deb whose control data names Debian's Allegro runtime packages and
# whose contents, unpacked anywhere, are a complete, playable install under usr/. Installing it
# into this machine's /usr is tried only when running as root with FRONTLINE_TEST_INSTALL_DEB=1,
# since that changes the real system.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/install_lib.sh"
: "${FRONTLINE_BUILD_DIR:?must name the build tree}"

cpack -G DEB --config "$FRONTLINE_BUILD_DIR/CPackConfig.cmake" -B "$WORK_DIR/pkg" >"$WORK_DIR/cpack.log" 2>&1 ||
    { cat "$WORK_DIR/cpack.log" >&2; fail "cpack failed"; }
debs=("$WORK_DIR"/pkg/frontline_*.deb)
[[ ${#debs[@]} == 1 && -f "${debs[0]}" ]] || fail "cpack made no single frontline_*.deb: $(ls "$WORK_DIR/pkg")"
deb="${debs[0]}"
[[ "$(basename "$deb")" == "frontline_$(dpkg-deb -f "$deb" Version)_$(dpkg --print-architecture).deb" ]] ||
    fail "unexpected package file name $(basename "$deb")"

# Control data.
field() { dpkg-deb -f "$deb" "$1"; }
[[ "$(field Package)" == frontline ]] || fail "Package is '$(field Package)'"
[[ "$(field Section)" == games ]] || fail "Section is '$(field Section)', expected games"
[[ "$(field Architecture)" == "$(dpkg --print-architecture)" ]] || fail "Architecture is '$(field Architecture)'"
[[ "$(field Maintainer)" =~ ^[^\<]+\ \<[^@\>]+@[^\>]+\>$ ]] || fail "Maintainer '$(field Maintainer)' is not 'Name <address>'"
[[ -n "$(field Description)" ]] || fail "no Description"
depends=$(field Depends)
for p in liballegro5.2 liballegro-image5.2 liballegro-ttf5.2 liballegro-audio5.2 liballegro-acodec5.2; do
    [[ ", $depends," =~ ,\ ${p//./\\.}[\ ,] ]] || fail "Depends does not name $p: $depends"
done
# Read whole before matching: with pipefail, grep -q closing the pipe early would fail dpkg-deb.
info=$(dpkg-deb -I "$deb")
grep -q "^ Depends: .*liballegro-acodec5\.2" <<<"$info" || fail "dpkg-deb -I does not show the Depends line"
echo "deb: $(basename "$deb"), Depends: $depends"

# Contents, as dpkg lists them.
listing=$(dpkg-deb -c "$deb" | awk '{print $NF}')
for f in ./usr/bin/frontline ./usr/lib/frontline/frontline ./usr/share/applications/frontline.desktop \
    ./usr/share/icons/hicolor/256x256/apps/frontline.png ./usr/share/icons/hicolor/48x48/apps/frontline.png \
    ./usr/share/man/man6/frontline.6 ./usr/share/doc/frontline/copyright; do
    grep -qxF "$f" <<<"$listing" || fail "the package does not hold $f"
done
while read -r f; do
    grep -qxF "./usr/share/frontline/$f" <<<"$listing" || fail "the package does not hold the data file $f"
done < <(source_data_files)

# Unpacked, it is a complete install that plays, with a valid desktop entry and man page.
dpkg-deb -x "$deb" "$WORK_DIR/unpacked"
root="$WORK_DIR/unpacked/usr"
check_installed_tree "$root"
desktop-file-validate "$root/share/applications/frontline.desktop" || fail "the desktop entry is not valid"
grep -qx 'Exec=frontline' "$root/share/applications/frontline.desktop" || fail "the desktop entry does not run frontline"
grep -qx 'Icon=frontline' "$root/share/applications/frontline.desktop" || fail "the desktop entry does not name the frontline icon"
man_warnings=$(LC_ALL=C.UTF-8 groff -man -Tutf8 -ww -z "$root/share/man/man6/frontline.6" 2>&1)
[[ -z "$man_warnings" ]] || fail "the man page renders with warnings: $man_warnings"
play_installed_cleanly "$root"
echo "deb: the unpacked package holds every file and plays from elsewhere"

if [[ "${FRONTLINE_TEST_INSTALL_DEB:-}" == 1 && $(id -u) == 0 ]]; then
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$deb" >"$WORK_DIR/apt.log" 2>&1 ||
        { cat "$WORK_DIR/apt.log" >&2; fail "apt-get install of the package failed"; }
    [[ "$(command -v frontline)" == /usr/bin/frontline ]] || fail "frontline is not on the PATH after the install"
    play_installed_cleanly /usr
    dpkg -r frontline >"$WORK_DIR/dpkg-r.log" 2>&1 || { cat "$WORK_DIR/dpkg-r.log" >&2; fail "dpkg -r frontline failed"; }
    [[ ! -e /usr/bin/frontline && ! -e /usr/share/frontline ]] || fail "dpkg -r left the game behind"
    echo "deb: installed with apt-get, played from elsewhere, removed"
else
    echo "deb: not installed into this system (needs root and FRONTLINE_TEST_INSTALL_DEB=1)"
fi
