# cpack -G DEB makes shoreline_VERSION_ARCH.deb: its control data (section games, library
# dependencies from dpkg-shlibdeps, the metainfo's description) and its files.
. "$(dirname "$0")/support.sh"
version="$("$build/bin/shoreline-cli" --version | head -n1 | awk '{ print $2 }')"
arch="$(dpkg --print-architecture)"
(cd "$build" && cpack -G DEB -B "$work_root/package" >"$work_root/cpack.log" 2>&1) ||
  { cat "$work_root/cpack.log" >&2; fail "cpack -G DEB"; }
deb="$work_root/package/shoreline_${version}_${arch}.deb"
[ -f "$deb" ] || fail "no $(basename "$deb"): $(ls "$work_root/package")"

control="$(dpkg-deb -I "$deb")"
expect_control() {
  grep -qE -- "$1" <<<"$control" || fail "control data lacks $1: $control"
}
expect_control "^ Package: shoreline$"
expect_control "^ Version: $version$"
expect_control "^ Architecture: $arch$"
expect_control "^ Section: games$"
expect_control "^ Depends: .*libc6"
expect_control "^ Depends: .*libpng16"
expect_control "^ Depends: .*fonts-dejavu-core"
# Loaded at run time, so named by hand rather than found by dpkg-shlibdeps.
expect_control "^ Depends: .*libfreetype6"
expect_control "^ Depends: .*libfontconfig1"
expect_control "^ Description: Generate, convert, view and edit M.A.X. game maps$"
expect_control "^  Shoreline makes random maps for the 1996 strategy game M.A.X."
if [ -x "$build/bin/shoreline" ]; then
  expect_control "^ Depends: .*libqt6widgets6"
  expect_control "^ Depends: .*qt6-qpa-plugins"
fi

files="$(dpkg-deb -c "$deb" | awk '{ print $6 }')"
for file in ./usr/bin/shoreline-cli ./usr/share/shoreline/tilesets/DefaultTileset.res \
            "./usr/share/applications/$app_id.desktop" "./usr/share/metainfo/$app_id.metainfo.xml" \
            "./usr/share/mime/packages/$app_id.xml" "./usr/share/icons/hicolor/scalable/apps/$app_id.svg" \
            "./usr/share/icons/hicolor/48x48/apps/$app_id.png" ./usr/share/man/man1/shoreline-cli.1 \
            ./usr/share/bash-completion/completions/shoreline-cli ./usr/share/doc/shoreline/copyright; do
  grep -qxF -- "$file" <<<"$files" || fail "the package lacks $file"
done
[ -x "$build/bin/shoreline" ] && { grep -qxF ./usr/bin/shoreline <<<"$files" || fail "the package lacks the app"; }
echo "Debian package: ok"
