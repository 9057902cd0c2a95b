#!/bin/sh
# The Windows installer in a fresh wine prefix. The owner's catalogue, report files and documents
# in the installation folder outlive every step, byte for byte: install, repair (the same installer
# again), upgrade (a next version with another sample) and removal; the sample fills only what is
# missing. The installed program (Program Files\VELK\bin, no other folder on its path) answers
# --version with its reader, and the reader reads a catalogue in a folder with a non-ASCII name.
#   check-installer.sh <velk-setup-VERSION.exe>     (from the build folder of `make windows`)
set -eu
setup=$(realpath "$1")
build=$(dirname "$setup")
here=$(cd "$(dirname "$0")" && pwd)
version=$(basename "$setup" .exe | sed 's/^velk-setup-//')
# The installation folder the program was built for, as Windows writes it.
datadir=$(sed -n 's/^VELK_INSTALL_DIR:PATH=//p' "$build/CMakeCache.txt" | sed 's|[/\\]*$||' | tr / '\\')
[ -n "$datadir" ] || { echo "FALLO: $build/CMakeCache.txt no dice la carpeta de instalación" >&2; exit 1; }
work=$(mktemp -d)
export WINEPREFIX="$work/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winedbg.exe=d" LC_ALL=C.UTF-8
unset WINEPATH
trap 'wineserver -k 2>/dev/null || true; rm -rf "$work"' EXIT
failures=0

fail() {
    printf 'FALLO: %s\n' "$*" >&2
    failures=$((failures + 1))
}

in_wine() {
    echo "   wine $*"
    wine "$@" > "$work/wine.log" 2>&1 || { cat "$work/wine.log" >&2; fail "wine $* terminó con error"; }
    wineserver --wait
}

# The next version: the same installer with another sample catalogue.
cp -r "$build/windows-stage" "$work/next-stage"
echo "muestra de la versión siguiente" >> "$work/next-stage/share/velk/sample/VELK.mdb"
next="$work/velk-setup-$version.1.exe"
makensis -V1 -DVERSION="$version.1" -DSTAGE="$work/next-stage" -DDATADIR="$datadir" \
    -DFILELIST="$build/windows-installed-files.nsh" -DICON="$here/../../assets/icons/velk.ico" -DOUTFILE="$next" \
    "$here/velk-setup.nsi"

# A prefix where nothing was installed or run: a copy of the one wineboot made for the tests of
# `make windows` (tools/windows/run-tests.sh), or a new one.
if [ -f "$build/wine-fresh/system.reg" ]; then
    rmdir "$WINEPREFIX" 2>/dev/null || true
    cp -a "$build/wine-fresh" "$WINEPREFIX"
else
    wineboot --init > /dev/null 2>&1
fi
wineserver --wait
folder=$(winepath -u "$datadir")
program=$(winepath -u 'C:\Program Files\VELK')
shortcut="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/VELK.lnk"
shipped="$build/windows-stage/share/velk/sample"

owner_files_kept() {
    kept=$1
    step=$2
    for file in "$kept"/*; do
        cmp -s "$file" "$folder/$(basename "$file")" || fail "$step: $(basename "$file") del dueño cambió o desapareció"
    done
}

sample_placed() {
    step=$1
    shift
    for name in "$@"; do
        cmp -s "$shipped/$name" "$folder/$name" || fail "$step: falta la copia de muestra de $name"
    done
}

program_installed() {
    step=$1
    for file in bin/velk.exe bin/velk-mdbread.exe bin/Qt6Core.dll bin/platforms/qwindows.dll desinstalar.exe; do
        [ -f "$program/$file" ] || fail "$step: falta $file en Program Files\\VELK"
    done
    [ -f "$shortcut" ] || fail "$step: falta la entrada VELK del menú Inicio"
}

program_removed() {
    step=$1
    [ -e "$program" ] && fail "$step: quedó $(cd "$program" && find . -type f | head -n 3 | tr '\n' ' ')en Program Files\\VELK"
    [ -e "$shortcut" ] && fail "$step: quedó la entrada VELK del menú Inicio"
    return 0
}

echo "-- carpeta del dueño antes del instalador: catálogo, un informe y un documento"
kept="$work/kept-owner"
mkdir -p "$folder" "$kept"
{ echo "Catálogo del dueño"; seq 1 50000; } > "$kept/VELK.mdb"
echo "informe del dueño" > "$kept/libros.rpt"
echo "{\\rtf1 documento del dueño}" > "$kept/Reconstruccion.rtf"
cp "$kept"/* "$folder/"
for step in "$setup" "$setup" "$next"; do
    in_wine "$step" /S
    owner_files_kept "$kept" "$(basename "$step")"
    sample_placed "$(basename "$step")" revistas.rpt FichLibro.rpt FichRev.rpt DescripcioBase.rtf
    program_installed "$(basename "$step")"
done
cmp -s "$work/next-stage/share/velk/sample/VELK.mdb" "$program/share/velk/sample/VELK.mdb" \
    || fail "la versión siguiente no renovó su muestra en Program Files\\VELK"

echo "-- el programa instalado, sin más carpetas en su camino"
wine "$program/bin/velk.exe" --version > "$work/version.txt" 2> "$work/version.err" || fail "velk.exe --version terminó con error"
wineserver --wait
# (the next version's installer holds the same programs)
expected=$(printf 'VELK %s\nLector de archivos de Access: %s (velk-mdbread %s)' "$version" \
    'C:\Program Files\VELK\bin\velk-mdbread.exe' "$version")
[ "$(cat "$work/version.txt")" = "$expected" ] || fail "velk.exe --version dijo «$(cat "$work/version.txt" "$work/version.err")»"

nandu="$folder/Ñandú"
mkdir -p "$nandu"
cp "$shipped/VELK.mdb" "$nandu/VELK.mdb"
wine "$program/bin/velk-mdbread.exe" "$datadir\\Ñandú\\VELK.mdb" Libros > "$work/libros.bin" \
    || fail "velk-mdbread.exe no leyó el catálogo de la carpeta Ñandú"
wineserver --wait
[ "$(head -c 8 "$work/libros.bin")" = VELKMDB2 ] || fail "velk-mdbread.exe no dio la tabla Libros de la carpeta Ñandú"
grep -q "$(printf 'T\303\255tulo')" "$work/libros.bin" || fail "la tabla Libros de la carpeta Ñandú no tiene su campo Título"
rm -r "$nandu"

in_wine "$program/desinstalar.exe" /S
owner_files_kept "$kept" "desinstalar"
program_removed "desinstalar"
[ -d "$folder" ] || fail "el desinstalador borró la carpeta de instalación"

echo "-- sin carpeta antes del instalador; el dueño copia su catálogo sobre el de muestra"
rm -rf "$folder"
kept="$work/kept-new"
mkdir -p "$kept"
in_wine "$setup" /S
sample_placed "primera instalación" $(ls "$shipped")
{ echo "Catálogo propio"; seq 1 70000; } > "$kept/VELK.mdb"
cp "$kept/VELK.mdb" "$folder/VELK.mdb"
for step in "$next" "$next"; do
    in_wine "$step" /S
    owner_files_kept "$kept" "$(basename "$step")"
done
in_wine "$program/desinstalar.exe" /S
owner_files_kept "$kept" "desinstalar"
program_removed "desinstalar"
[ "$(ls "$folder" | wc -l)" -eq "$(ls "$shipped" | wc -l)" ] || fail "la carpeta de instalación perdió o ganó archivos"

if [ "$failures" -ne 0 ]; then
    echo "$failures fallos" >&2
    exit 1
fi
echo "Los archivos del dueño quedaron idénticos byte a byte al instalar, reparar, actualizar y desinstalar en Windows (wine)."
