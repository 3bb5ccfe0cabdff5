#!/usr/bin/env bash
# scripts/package makes a .deb that lintian passes without an error or a warning (pedantic, info
# and experimental tags shown), in the Debian games layout, whose control data names each
# dependency once, whose desktop entry and AppStream metainfo validate, and whose contents,
# unpacked anywhere beside the system's font, are a complete install that plays from
# /usr/games-style paths, and that two builds of the same sources make to the same bytes. The
# builds take the parallelism a package build asks for (DEB_BUILD_OPTIONS' parallel=N, or
# CMAKE_BUILD_PARALLEL_LEVEL), as scripts/package does. Installing it into this machine's /usr
# is tried only when running as root with FRONTLINE_TEST_INSTALL_DEB=1, since that changes the
# real system.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/install_lib.sh"
: "${FRONTLINE_BUILD_DIR:?must name the build tree}"
use_layout debian

# The package build keeps its tree inside the build tree, so a second run only recompiles
# what changed.
deb=$("$FRONTLINE_SOURCE_DIR/scripts/package" "$FRONTLINE_BUILD_DIR/deb-package" 2>"$WORK_DIR/package.log") ||
    { tail -n 40 "$WORK_DIR/package.log" >&2; fail "scripts/package failed"; }
[[ -f "$deb" ]] || fail "scripts/package named no package file: '$deb'"
[[ "$(basename "$deb")" == "frontline_$(dpkg-deb -f "$deb" Version)_$(dpkg --print-architecture).deb" ]] ||
    fail "unexpected package file name $(basename "$deb")"

# Lintian, with every kind of tag shown. Overrides the package ships are applied (and listed).
lintian --pedantic --info --display-info --display-experimental --show-overrides "$deb" \
    >"$WORK_DIR/lintian.txt" 2>"$WORK_DIR/lintian.err" ||
    { cat "$WORK_DIR/lintian.txt" "$WORK_DIR/lintian.err" >&2; fail "lintian failed to run or failed the package"; }
tags=$(grep -E '^[^N]: ' "$WORK_DIR/lintian.txt" || true)
echo "deb: lintian tags: ${tags:-none}"
if grep -qE '^[EW]: ' <<<"$tags"; then
    cat "$WORK_DIR/lintian.txt" >&2
    fail "lintian reports errors or warnings"
fi
# A tag left standing must be overridden in the package, and each override comes after a
# comment that gives its reason.
while read -r tag; do
    [[ -n "$tag" ]] || continue
    [[ "$tag" =~ ^O: ]] || fail "lintian tag without an override: $tag"
done <<<"$tags"
overrides=$(dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/lintian/overrides/frontline 2>/dev/null || true)
awk '/^frontline: / && prev !~ /^#/ {print; bad = 1} {prev = $0} END {exit bad}' <<<"$overrides" >"$WORK_DIR/bare.txt" ||
    fail "lintian overrides without a reason above them: $(cat "$WORK_DIR/bare.txt")"

# Control data.
field() { dpkg-deb -f "$deb" "$1"; }
[[ "$(field Package)" == frontline ]] || fail "Package is '$(field Package)'"
[[ "$(field Section)" == games ]] || fail "Section is '$(field Section)', expected games"
[[ "$(field Architecture)" == "$(dpkg --print-architecture)" ]] || fail "Architecture is '$(field Architecture)'"
[[ "$(field Maintainer)" =~ ^[^\<]+\ \<[^@\>]+@[^\>]+\>$ ]] || fail "Maintainer '$(field Maintainer)' is not 'Name <address>'"
[[ -n "$(field Description)" ]] || fail "no Description"
depends=$(field Depends)
names=$(tr ',' '\n' <<<"$depends" | sed 's/^ *//; s/ .*//')
for p in liballegro5.2 liballegro-image5.2 liballegro-ttf5.2 liballegro-audio5.2 liballegro-acodec5.2 fonts-dejavu-core; do
    grep -qxF "$p" <<<"$names" || fail "Depends does not name $p: $depends"
done
dupes=$(sort <<<"$names" | uniq -d)
[[ -z "$dupes" ]] || fail "Depends names $(tr '\n' ' ' <<<"$dupes")more than once: $depends"
echo "deb: $(basename "$deb"), Depends: $depends"

# Contents, as dpkg lists them: the games layout.
listing=$(dpkg-deb -c "$deb" | awk '{print $6}')
for f in ./usr/games/frontline ./usr/libexec/games/frontline/frontline ./usr/share/games/frontline/img_fundo.jpg \
    ./usr/share/doc/frontline/changelog.gz ./usr/share/man/man6/frontline.6.gz; do
    grep -qxF "$f" <<<"$listing" || fail "the package does not hold $f"
done
if grep -E '^\./usr/(bin|lib)/' <<<"$listing"; then fail "the package puts files in /usr/bin or /usr/lib"; fi

# Unpacked beside the system's font (as the dependency puts it there), it is a complete
# install that plays, with valid metadata for menus and software centres.
dpkg-deb -x "$deb" "$WORK_DIR/unpacked"
root="$WORK_DIR/unpacked/usr"
mkdir -p "$root/share/fonts/truetype/dejavu"
ln -s "$SYSTEM_FONT" "$root/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
check_installed_tree "$root"
desktop-file-validate "$root/share/applications/frontline.desktop" || fail "the desktop entry is not valid"
grep -qx 'Exec=frontline' "$root/share/applications/frontline.desktop" || fail "the desktop entry does not run frontline"
grep -qx 'Icon=frontline' "$root/share/applications/frontline.desktop" || fail "the desktop entry does not name the frontline icon"
metainfo="$root/share/metainfo/example.c_seed_145fdff8.frontline.metainfo.xml"
appstreamcli validate --pedantic --no-net "$metainfo" >"$WORK_DIR/appstream.txt" 2>&1 ||
    { cat "$WORK_DIR/appstream.txt" >&2; fail "appstreamcli validate fails the metainfo"; }
# The whole tree too: the launchable desktop entry and the icons must be where the metainfo says.
appstreamcli validate-tree --pedantic --no-net "$WORK_DIR/unpacked" >"$WORK_DIR/appstream-tree.txt" 2>&1 ||
    { cat "$WORK_DIR/appstream-tree.txt" >&2; fail "appstreamcli validate-tree fails the unpacked package"; }
echo "deb: appstreamcli: $(tail -n 1 "$WORK_DIR/appstream.txt")"
# What the metainfo tells a software centre agrees with the package and the README: the newest
# release is the package's version, and every screenshot is one of the README's.
[[ "$(grep -o '<release version="[^"]*"' "$metainfo" | head -n 1)" == "<release version=\"$(field Version)\"" ]] ||
    fail "the metainfo's newest release is not $(field Version)"
shots=$(grep -o '<image[^>]*>[^<]*' "$metainfo" | sed 's/.*\///')
[[ $(wc -l <<<"$shots") -ge 3 ]] || fail "the metainfo lists too few screenshots: $shots"
while read -r s; do
    grep -qF "(docs/screenshots/$s)" "$FRONTLINE_SOURCE_DIR/README.md" ||
        fail "the metainfo's screenshot $s is not one of the README's"
done <<<"$shots"
man_warnings=$(zcat "$root/share/man/man6/frontline.6.gz" | LC_ALL=C.UTF-8 groff -man -Tutf8 -ww -z 2>&1)
[[ -z "$man_warnings" ]] || fail "the man page renders with warnings: $man_warnings"
zcat "$root/share/man/man6/frontline.6.gz" | grep -qF '/usr/share/games/frontline/' ||
    fail "the man page does not name the data folder /usr/share/games/frontline/"
play_installed_cleanly "$root"
echo "deb: the unpacked package holds every file and plays from its games/ launcher elsewhere"
# The test a distribution runs against its installed package, run against ours, with nothing
# of this test's environment (the build tree's helpers and game folder) to lean on.
env -i PATH="$PATH" ${TMPDIR:+TMPDIR="$TMPDIR"} bash "$FRONTLINE_SOURCE_DIR/tests/installed/installed_game_test.sh" \
    "$root/games/frontline" >"$WORK_DIR/installed-game.txt" 2>&1 ||
    { cat "$WORK_DIR/installed-game.txt" >&2; fail "the installed-game test failed on the package"; }
tail -n 1 "$WORK_DIR/installed-game.txt"

# The same sources make the same package, byte for byte, whoever builds it where and when: two
# copies of the sources, each packaged in a tree of its own at its own time, with no
# SOURCE_DATE_EPOCH given, make one file, whose time stamps are the sources' date. In a git
# checkout the copies are clones of the last commit, dated by it; in a source tree without git
# (a distribution's unpacked source package) they are copies of the tree without its build
# folders, dated by the changelog's newest entry.
if git -C "$FRONTLINE_SOURCE_DIR" rev-parse --git-dir >/dev/null 2>&1; then
    epoch=$(git -C "$FRONTLINE_SOURCE_DIR" log -1 --format=%ct)
    copy_sources() { git clone -q "$FRONTLINE_SOURCE_DIR" "$1"; }
    sources="clones of the last commit"
else
    epoch=$(dpkg-parsechangelog -l "$FRONTLINE_SOURCE_DIR/packaging/changelog" -STimestamp)
    build_rel=$(realpath -m --relative-to="$FRONTLINE_SOURCE_DIR" "$FRONTLINE_BUILD_DIR")
    copy_sources() {
        mkdir -p "$1" &&
            tar -C "$FRONTLINE_SOURCE_DIR" --exclude="./$build_rel" --exclude='./build*' -cf - . | tar -C "$1" -xf -
    }
    sources="copies of the source tree (no git checkout)"
fi
for n in 1 2; do
    copy_sources "$WORK_DIR/copy-$n" || fail "cannot copy the sources into copy $n"
    again[n]=$(env -u SOURCE_DATE_EPOCH "$WORK_DIR/copy-$n/scripts/package" "$WORK_DIR/copy-$n/build-deb" \
        2>"$WORK_DIR/package-$n.log") ||
        { tail -n 40 "$WORK_DIR/package-$n.log" >&2; fail "scripts/package failed in copy $n"; }
done
cmp -s "${again[1]}" "${again[2]}" ||
    fail "two builds of the same sources made different packages: $(diff <(dpkg-deb -c "${again[1]}") <(dpkg-deb -c "${again[2]}") | head -n 6)"
stamps=$(dpkg-deb --fsys-tarfile "${again[1]}" | TZ=UTC tar -tv --full-time | awk '{print $4 " " $5}' | sort -u)
[[ "$stamps" == "$(TZ=UTC date -d "@$epoch" '+%F %T')" ]] ||
    fail "the package's time stamps are not the sources' date ($(TZ=UTC date -d "@$epoch" '+%F %T')): $stamps"
echo "deb: two $sources make the same package ($(sha256sum "${again[1]}" | cut -c1-16)), stamped $stamps"

if [[ "${FRONTLINE_TEST_INSTALL_DEB:-}" == 1 && $(id -u) == 0 ]]; then
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$deb" >"$WORK_DIR/apt.log" 2>&1 ||
        { cat "$WORK_DIR/apt.log" >&2; fail "apt-get install of the package failed"; }
    [[ "$(PATH=/usr/games:$PATH command -v frontline)" == /usr/games/frontline ]] || fail "frontline is not in /usr/games after the install"
    play_installed_cleanly /usr
    dpkg -r frontline >"$WORK_DIR/dpkg-r.log" 2>&1 || { cat "$WORK_DIR/dpkg-r.log" >&2; fail "dpkg -r frontline failed"; }
    [[ ! -e /usr/games/frontline && ! -e /usr/share/games/frontline ]] || fail "dpkg -r left the game behind"
    echo "deb: installed with apt-get, played from elsewhere, removed"
else
    echo "deb: not installed into this system (needs root and FRONTLINE_TEST_INSTALL_DEB=1)"
fi
