#!/bin/sh
# Installs the Debian packages that VELK needs to build and test, and only those missing;
# `install-deps.sh package` adds those that build and check the Debian package.
#   REQUIRED     build and test; missing ones are installed (as root, or through sudo)
#   RECOMMENDED  only for screenshots and for faster rebuilds; missing ones are named, never
#                installed behind the caller's back
# The package lists are refreshed (apt-get update) only when an installation fails without it.
set -e
REQUIRED="cmake g++ make pkg-config qt6-base-dev qt6-translations-l10n libgl-dev mdbtools-dev mdbtools \
libglib2.0-dev libgcrypt20-dev libqpdf-dev libseccomp-dev libcups2-dev cups printer-driver-cups-pdf poppler-utils fonts-dejavu-core \
fonts-liberation2 qt6-qpa-plugins xvfb xauth openbox x11-utils"
RECOMMENDED="imagemagick ccache"
[ "${1:-}" = package ] && REQUIRED="$REQUIRED dpkg-dev file lintian desktop-file-utils appstream"

missing_of() {
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || printf ' %s' "$p"
  done
}

# shellcheck disable=SC2086
missing=$(missing_of $REQUIRED)
# shellcheck disable=SC2086
missing_recommended=$(missing_of $RECOMMENDED)
if [ -n "$missing_recommended" ]; then
  echo "Recommended, not installed:$missing_recommended (apt-get install$missing_recommended)"
fi
[ -z "$missing" ] && exit 0

echo "Installing:$missing"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO=sudo
export DEBIAN_FRONTEND=noninteractive
# shellcheck disable=SC2086
if ! $SUDO apt-get install -y -qq --no-install-recommends $missing; then
  $SUDO apt-get update -qq
  # shellcheck disable=SC2086
  $SUDO apt-get install -y -qq --no-install-recommends $missing
fi
