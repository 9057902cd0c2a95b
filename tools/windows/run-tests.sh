#!/bin/sh
# Runs every test of a Windows build under wine, two at a time, and tells what each did.
#
#   tools/windows/run-tests.sh BUILD_DIR SDK_DIR
#
# The tests are those CTest knows in BUILD_DIR, each a Qt Test executable bin/NAME.exe. CTest does
# not start them itself: through wine, a Qt Test executable started by CTest crashed, and one
# writes nothing to standard output, so each writes its results to a file (-o FILE,txt) that is
# read afterwards. Wine hands no QT_* variable to a Windows program, so the offscreen platform is
# set in the Windows environment of a wine prefix of the build's own (BUILD_DIR/wine), which child
# programs (velk.exe, started by a test) see too. Exit status 1 when a test failed or did not end.
set -eu
[ $# -eq 2 ] || { echo "Uso: $0 CARPETA_DE_COMPILACION CARPETA_DEL_SDK" >&2; exit 2; }
build=$(cd "$1" && pwd)
sdk=$(cd "$2" && pwd)
results=$build/test-results
# wine's debugger is left out (winedbg.exe=d): a program that crashes ends at once, as on a
# Windows without crash reports.
export WINEPREFIX="$build/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winedbg.exe=d"
export WINEPATH="$sdk/qt6/bin;$sdk/mdbtools/bin;$sdk/runtime"
export VELK_TEST_RESULTS="$results" VELK_TEST_TIMEOUT="${VELK_TEST_TIMEOUT:-600}"

# A prefix just made by wineboot (half a minute), kept as BUILD_DIR/wine-fresh: the tests' prefix
# is a copy of it, and so is the fresh prefix of packaging/windows/check-installer.sh.
fresh=$build/wine-fresh
if [ ! -f "$fresh/system.reg" ]; then
  rm -rf "$fresh"
  WINEPREFIX="$fresh" wineboot --init >/dev/null 2>&1
  WINEPREFIX="$fresh" wineserver --wait
fi
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  rm -rf "$WINEPREFIX"
  cp -a "$fresh" "$WINEPREFIX"
  wine reg add 'HKCU\Environment' /v QT_QPA_PLATFORM /d offscreen /f >/dev/null 2>&1
  wineserver --wait
fi

tests=$(ctest --test-dir "$build" -N | sed -n 's/^ *Test *#[0-9]*: *//p')
[ -n "$tests" ] || { echo "No tests in $build" >&2; exit 1; }
rm -rf "$results"
mkdir -p "$results"

started=$(date +%s)
# shellcheck disable=SC2016
printf '%s\n' $tests | xargs -P 2 -I{} sh -c '
  cd "$0/bin"
  timeout "$VELK_TEST_TIMEOUT" wine "{}.exe" -o "$VELK_TEST_RESULTS/{}.txt,txt" >"$VELK_TEST_RESULTS/{}.out" 2>&1
  echo $? >"$VELK_TEST_RESULTS/{}.status"' "$build"
wineserver --wait

failed=0
for t in $tests; do
  # Qt Test writes its file in the ANSI code page of the Windows side.
  log=$(iconv -f CP1252 -t UTF-8 "$results/$t.txt" 2>/dev/null | tr -d '\r' || true)
  totals=$(printf '%s\n' "$log" | sed -n 's/^Totals: //p')
  status=$(cat "$results/$t.status")
  if [ "$status" = 0 ] && [ -n "$totals" ]; then
    echo "ok      $t: $totals"
  else
    failed=1
    echo "FALLO   $t (estado $status): ${totals:-sin resultados}"
    printf '%s\n' "$log" | grep -A 2 '^FAIL!' | sed 's/^/        /' || true
  fi
  printf '%s\n' "$log" | grep -A 1 '^SKIP' | sed 's/^/        /' || true
done
echo "Pruebas bajo wine: $(($(date +%s) - started)) s"
exit $failed
