#!/bin/sh
# The Debian package's own checks, run by `make package-check` (and so by CI after the tests):
#   check-package.sh <velk_VERSION_ARCH.deb>
# lintian without errors; the desktop entry and the AppStream metainfo valid; the unpacked
# program finding its reader relative to itself; the reader's confinement among the
# dependencies; the owner's files outliving every step of the package (check-data-safety.sh).
set -eu
deb=$(realpath "$1")
here=$(dirname "$(realpath "$0")")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

echo "== lintian: $deb"
lintian --fail-on error "$deb"

echo "== entrada del menú y metadatos de AppStream"
dpkg-deb -x "$deb" "$work/unpacked"
desktop-file-validate "$work"/unpacked/usr/share/applications/*.desktop
appstreamcli validate --no-net "$work"/unpacked/usr/share/metainfo/*.metainfo.xml

echo "== el programa desempaquetado pregunta a su propio lector"
answer=$("$work/unpacked/usr/bin/velk" --version)
echo "$answer"
case "$answer" in
    *"$work/unpacked/usr/libexec/velk/velk-mdbread (velk-mdbread "*) ;;
    *) echo "FALLO: velk --version no usó el lector del paquete desempaquetado" >&2; exit 1 ;;
esac

echo "== el lector se aísla con libseccomp: el paquete depende de ella"
depends=$(dpkg-deb -f "$deb" Depends)
echo "$depends"
case "$depends" in
    *libseccomp2*) ;;
    *) echo "FALLO: el paquete no depende de libseccomp2" >&2; exit 1 ;;
esac

echo "== los archivos del dueño"
sh "$here/check-data-safety.sh" "$deb"
