#!/bin/sh
# Installs the Debian packages that the Windows build of VELK needs, and only those missing: the
# mingw-w64 cross compiler, Qt's host tools (moc, rcc, uic: the SDK's Qt is the same version), Qt's
# Spanish texts, NSIS and the 64-bit wine; for the installer's check, an X server (Xvfb) and its
# tools, and pdffonts. The installer is a 64-bit one, like the program, so no 32-bit wine is needed
# (nor the kernel's support for 32-bit programs, which it would need).
#   install-deps.sh          building, testing under wine and making the installer
#   install-deps.sh sdk      also what build-sdk.sh needs to rebuild the SDK from its sources
#   install-deps.sh screens  also openbox, ImageMagick and xdotool, to look at the program
set -e
REQUIRED="g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix mingw-w64-tools cmake ninja-build pkg-config \
qt6-base-dev-tools qt6-translations-l10n nsis wine wine64 xz-utils xvfb xauth x11-utils poppler-utils"
case "${1:-}" in
  sdk) REQUIRED="$REQUIRED autoconf automake libtool make patch dpkg-dev fonts-dejavu-core" ;;
  screens) REQUIRED="$REQUIRED openbox imagemagick xdotool" ;;
esac

missing_of() {
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || printf ' %s' "$p"
  done
}

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO=sudo
export DEBIAN_FRONTEND=noninteractive
# shellcheck disable=SC2086
missing=$(missing_of $REQUIRED)
[ -z "$missing" ] && exit 0

echo "Installing:$missing"
# shellcheck disable=SC2086
if ! $SUDO apt-get install -y -qq --no-install-recommends $missing; then
  $SUDO apt-get update -qq
  # shellcheck disable=SC2086
  $SUDO apt-get install -y -qq --no-install-recommends $missing
fi
