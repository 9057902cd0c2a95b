#!/bin/sh
# Installs the Debian packages that VELK needs to build, test and run, and only those missing;
# `install-deps.sh package` adds those that build and check the Debian package.
set -e
PACKAGES="cmake g++ make pkg-config qt6-base-dev qt6-translations-l10n libgl-dev mdbtools-dev mdbtools \
libglib2.0-dev xvfb xauth poppler-utils fonts-dejavu-core fonts-liberation2"
[ "${1:-}" = package ] && PACKAGES="$PACKAGES dpkg-dev file lintian desktop-file-utils appstream"
missing=""
for p in $PACKAGES; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
echo "Installing:$missing"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO=sudo
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends $missing
