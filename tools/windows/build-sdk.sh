#!/bin/sh
# Rebuilds the Windows SDK that `make windows` uses: Qt 6.4.2 (qtbase) and libmdb 1.0.1 cross-built
# for x86_64-w64-mingw32, the GCC runtime DLLs, the fonts the offscreen platform needs, and the
# toolchain file that finds all of it from its own folder.
#
#   tools/windows/build-sdk.sh SRC_DIR PREFIX
#
# SRC_DIR holds either Debian's source package of qtbase (qt6-base_6.4.2+dfsg-10.dsc with its
# .orig and .debian tarballs; Debian's patches, security fixes among them, are applied) or Qt's own
# release (qtbase-everywhere-src-6.4.2.tar.xz), and mdbtools' release (mdbtools-1.0.1.tar.xz or
# .tar.gz). PREFIX must not exist yet or be empty. Work files go to $VELK_SDK_WORK (by default a
# folder beside PREFIX), which is removed when everything succeeded. About 45 minutes on 2 cores.
# With VELK_SDK_RESUME=1, a Qt build tree left in the work folder by an interrupted run is
# continued (ninja picks up where it stopped) instead of starting again from the sources.
# Needs (Debian 12): g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix mingw-w64-tools cmake
# ninja-build pkg-config autoconf automake libtool dpkg-dev qt6-base-dev-tools fonts-dejavu-core.
set -eu

[ $# -eq 2 ] || { echo "Uso: $0 CARPETA_DE_FUENTES PREFIJO" >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)
src=$(cd "$1" && pwd)
mkdir -p "$2"
prefix=$(cd "$2" && pwd)
[ -z "$(ls -A "$prefix")" ] || { echo "$prefix is not empty" >&2; exit 2; }
work=${VELK_SDK_WORK:-$prefix.work}
jobs=${JOBS:-2}
host=x86_64-w64-mingw32
qt_version=6.4.2

for tool in $host-g++-posix $host-gcc-posix $host-strip cmake ninja autoreconf make patch; do
  command -v "$tool" >/dev/null || { echo "missing tool: $tool" >&2; exit 1; }
done
host_moc=/usr/lib/qt6/libexec/moc
"$host_moc" --version | grep -q " $qt_version\$" \
  || { echo "the host Qt tools ($host_moc) must be Qt $qt_version, like the target Qt" >&2; exit 1; }

step() { echo "== $(date +%H:%M:%S) $*"; }
qt_src=$work/qtbase-$qt_version
if [ "${VELK_SDK_RESUME:-0}" = 1 ] && [ -f "$work/build-qtbase/build.ninja" ]; then
  step "continuing the qtbase build left in $work"
  resume=1
else
  resume=0
  rm -rf "$work"
  mkdir -p "$work"
fi

# --- Qt sources -----------------------------------------------------------------------------
if [ $resume = 1 ]; then
  :
elif [ -f "$src/qt6-base_$qt_version+dfsg-10.dsc" ]; then
  step "unpacking Debian's qt6-base $qt_version+dfsg-10 with its patches"
  command -v dpkg-source >/dev/null || { echo "missing tool: dpkg-source (dpkg-dev)" >&2; exit 1; }
  dpkg-source --no-check -x "$src/qt6-base_$qt_version+dfsg-10.dsc" "$qt_src" >/dev/null
  # Debian's repackaging removed the Wintab headers (free to copy), which the windows plugin includes.
  mkdir -p "$qt_src/src/3rdparty/wintab"
  cp "$here/patches/wintab/wintab.h" "$here/patches/wintab/pktdef.h" "$qt_src/src/3rdparty/wintab/"
elif [ -f "$src/qtbase-everywhere-src-$qt_version.tar.xz" ]; then
  step "unpacking Qt's release qtbase-everywhere-src-$qt_version (without Debian's security patches)"
  tar -C "$work" -xJf "$src/qtbase-everywhere-src-$qt_version.tar.xz"
  mv "$work/qtbase-everywhere-src-$qt_version" "$qt_src"
else
  echo "no qtbase $qt_version source in $src" >&2; exit 1
fi
[ $resume = 1 ] || for p in "$here"/patches/qtbase-$qt_version-*.patch; do
  patch -d "$qt_src" -p1 --forward --quiet < "$p"
done

# --- Qt -------------------------------------------------------------------------------------
[ $resume = 1 ] || step "configuring qtbase"
[ $resume = 1 ] || \
NO_WINE_EMULATOR=1 nice -n 19 cmake -G Ninja -S "$qt_src" -B "$work/build-qtbase" \
  -DCMAKE_TOOLCHAIN_FILE="$here/toolchain-qtbuild.cmake" \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  -DQT_QMAKE_TARGET_MKSPEC=win32-g++ \
  -DCMAKE_INSTALL_PREFIX="$prefix/qt6" -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON \
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
  -DFEATURE_pkg_config=OFF -DINPUT_opengl=no -DFEATURE_opengl=OFF -DFEATURE_dbus=OFF \
  -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_xml=OFF -DFEATURE_vulkan=OFF \
  -DFEATURE_direct2d=OFF -DFEATURE_icu=OFF -DFEATURE_glib=OFF -DFEATURE_zstd=OFF \
  -DFEATURE_freetype=ON -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF \
  -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_freetype=OFF -DFEATURE_system_png=OFF \
  -DFEATURE_system_jpeg=OFF -DFEATURE_system_doubleconversion=OFF >"$work/configure-qtbase.log"
step "building qtbase (the long part)"
nice -n 19 cmake --build "$work/build-qtbase" -j "$jobs" >>"$work/build-qtbase.log"
nice -n 19 cmake --install "$work/build-qtbase" >/dev/null
# The offscreen platform reads its fonts from Qt's library folder: there is no fontconfig on Windows.
mkdir -p "$prefix/qt6/lib/fonts"
for f in DejaVuSans DejaVuSans-Bold DejaVuSerif DejaVuSansMono; do
  cp "/usr/share/fonts/truetype/dejavu/$f.ttf" "$prefix/qt6/lib/fonts/"
done

# --- libmdb ---------------------------------------------------------------------------------
step "building libmdb"
mdb_archive=$(ls "$src"/mdbtools-1.0.1.tar.xz "$src"/mdbtools-1.0.1.tar.gz 2>/dev/null | head -n 1)
[ -n "$mdb_archive" ] || { echo "no mdbtools 1.0.1 source in $src" >&2; exit 1; }
tar -C "$work" -xf "$mdb_archive"
mdb_src=$work/mdbtools-1.0.1
patch -d "$mdb_src" -p1 --forward --quiet < "$here/patches/mdbtools-1.0.1-mingw.patch"
(cd "$mdb_src" && nice -n 19 autoreconf -i -f) >"$work/autoreconf-mdbtools.log" 2>&1
mkdir -p "$work/build-mdbtools"
(cd "$work/build-mdbtools" && nice -n 19 "$mdb_src/configure" --host=$host \
   CC=$host-gcc-posix CXX=$host-g++-posix CFLAGS=-O2 --prefix="$prefix/mdbtools" \
   --disable-glib --disable-iconv --disable-man --with-bash-completion-dir=no \
   --enable-shared --enable-static) >"$work/configure-mdbtools.log"
nice -n 19 make -C "$work/build-mdbtools/src/libmdb" -j "$jobs" CPPFLAGS="-I$work/build-mdbtools/include" \
  >"$work/build-mdbtools.log"
make -C "$work/build-mdbtools/src/libmdb" install >/dev/null
make -C "$work/build-mdbtools/include" install >/dev/null
rm -f "$prefix"/mdbtools/lib/*.la
# A relocatable pkg-config file: the SDK is unpacked wherever the caller likes.
mkdir -p "$prefix/mdbtools/lib/pkgconfig"
sed 's|^prefix=.*|prefix=${pcfiledir}/../..|' "$work/build-mdbtools/libmdb.pc" \
  >"$prefix/mdbtools/lib/pkgconfig/libmdb.pc"

# --- GCC runtime, toolchain file ------------------------------------------------------------
step "runtime DLLs and toolchain file"
mkdir -p "$prefix/runtime"
gcc_dir=$(dirname "$($host-gcc-posix -print-libgcc-file-name)")
cp "$gcc_dir/libstdc++-6.dll" "$gcc_dir/libgcc_s_seh-1.dll" /usr/$host/lib/libwinpthread-1.dll "$prefix/runtime/"
$host-strip --strip-unneeded "$prefix"/runtime/*.dll "$prefix"/mdbtools/bin/*.dll
cp "$here/toolchain-mingw64.cmake" "$prefix/"
mkdir -p "$prefix/patches"
cp "$here"/patches/*.patch "$prefix/patches/"

rm -rf "$work"
step "SDK ready in $prefix"
