#!/bin/sh
# The Windows installer in a fresh wine prefix, with an X server of its own (Xvfb) for the
# program's windows:
# - The owner's catalogue, report files and documents in the installation folder outlive every
#   step, byte for byte: install, repair (the same installer again), upgrade (a next version with
#   another sample) and removal; the sample fills only what is missing. The uninstall entry names
#   its publisher, version and size; the Start menu opens the program and the catalogue's folder.
# - The installed program (Program Files\VELK\bin, no other folder on its path) answers --version
#   with its reader, and the reader reads a catalogue in a folder with a non-ASCII name.
# - A PDF saved by the installed program embeds Liberation Sans regular and bold, from the fonts
#   installed with it: the prefix is made to lack them, as Windows does.
# - With VELK open: its fixed windows offer no resizing; the installer and the uninstaller
#   without questions (/S) end with exit code 3 and leave VELK whole, installed and running; with
#   /CERRAR_VELK they close it and go on. A file in use when the uninstaller runs goes at the next
#   restart (wineboot -r), everything else at once, and the exit code says so (3010).
# - /CATALOGO copies the owner's catalogue in as VELK.mdb, reading the original only; over a
#   VELK.mdb already there only with /REEMPLAZAR, which keeps the former one beside it.
#   check-installer.sh <velk-setup-VERSION.exe>     (from the build folder of `make windows-check`,
#                                                   which also builds bin/velk-screenshots.exe)
set -eu
setup=$(realpath "$1")
build=$(dirname "$setup")
here=$(cd "$(dirname "$0")" && pwd)
version=$(basename "$setup" .exe | sed 's/^velk-setup-//')
# The installation folder the program was built for, as Windows writes it.
datadir=$(sed -n 's/^VELK_INSTALL_DIR:PATH=//p' "$build/CMakeCache.txt" | sed 's|[/\\]*$||' | tr / '\\')
[ -n "$datadir" ] || { echo "FALLO: $build/CMakeCache.txt no dice la carpeta de instalación" >&2; exit 1; }
screenshots="$build/bin/velk-screenshots.exe"
[ -f "$screenshots" ] || { echo "FALLO: falta $screenshots (cmake --build $build --target velk-screenshots)" >&2; exit 1; }
work=$(mktemp -d)
export WINEPREFIX="$work/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winedbg.exe=d" LC_ALL=C.UTF-8
unset WINEPATH
# Wine shows Windows programs the system's fonts through fontconfig: here it is shown none, so
# that the fonts VELK draws with must come from its own installation, as on Windows.
printf '<?xml version="1.0"?>\n<!DOCTYPE fontconfig SYSTEM "fonts.dtd">\n<fontconfig></fontconfig>\n' > "$work/fonts.conf"
export FONTCONFIG_FILE="$work/fonts.conf"
xvfb=
trap 'wineserver -k 2>/dev/null || true; [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null || true; rm -rf "$work"' EXIT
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

# Runs a Windows command line, written as Windows reads it (quotes and all), through a batch file,
# and leaves its exit code in $status; wine hands back its low byte, so 3010 comes back as 194.
# Waits for nothing else: a VELK started earlier may go on running.
run_windows() {
    printf '   %s\n' "$1"
    printf '@echo off\r\n%s\r\nexit %%ERRORLEVEL%%\r\n' "$1" > "$WINEPREFIX/drive_c/velk-check.bat"
    status=0
    wine cmd /c 'C:\velk-check.bat' > "$work/wine.log" 2>&1 || status=$?
}

expect_status() {
    [ "$status" -eq "$1" ] || fail "$2: terminó con el código $status, no $1"
}

# The uninstaller run in place from a copy (as it runs itself from the temporary folder), so
# that its exit code comes back.
uninstall() {
    cp "$program/desinstalar.exe" "$WINEPREFIX/drive_c/desinstalar-copia.exe"
    run_windows "\"C:\\desinstalar-copia.exe\" $* _?=C:\\Program Files\\VELK"
    rm -f "$WINEPREFIX/drive_c/desinstalar-copia.exe"
}

# The next version: the same installer with another sample catalogue.
cp -r "$build/windows-stage" "$work/next-stage"
echo "muestra de la versión siguiente" >> "$work/next-stage/share/velk/sample/VELK.mdb"
next="$work/velk-setup-$version.1.exe"
makensis -V1 -DVERSION="$version.1" -DSTAGE="$work/next-stage" -DDATADIR="$datadir" \
    -DRUNNING_MARK="$(cat "$build/windows-running-mark.txt")" \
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
# ... and without the fonts of the system that wine registered when it made the prefix.
for key in 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\Fonts' 'HKLM\Software\Microsoft\Windows\CurrentVersion\Fonts'; do
    for face in "" " Bold" " Italic" " Bold Italic"; do
        wine reg delete "$key" /v "Liberation Sans$face (TrueType)" /f > /dev/null 2>&1 || true
    done
done
wineserver --wait
folder=$(winepath -u "$datadir")
program=$(winepath -u 'C:\Program Files\VELK')
menu="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs"
shipped="$build/windows-stage/share/velk/sample"
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\VELK'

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
    for file in bin/velk.exe bin/velk-mdbread.exe bin/Qt6Core.dll bin/platforms/qwindows.dll desinstalar.exe \
                share/velk/fonts/LiberationSans-Regular.ttf share/velk/fonts/LICENSE-LiberationSans.txt; do
        [ -f "$program/$file" ] || fail "$step: falta $file en Program Files\\VELK"
    done
    [ -f "$menu/VELK.lnk" ] || fail "$step: falta la entrada VELK del menú Inicio"
    [ -f "$menu/Carpeta del catálogo de VELK.lnk" ] || fail "$step: falta el acceso a la carpeta del catálogo en el menú Inicio"
    wine reg query "$uninstall_key" > /dev/null 2>&1 || fail "$step: falta la entrada de VELK entre los programas instalados"
}

program_removed() {
    step=$1
    [ -e "$program" ] && fail "$step: quedó $(cd "$program" && find . -type f | head -n 3 | tr '\n' ' ')en Program Files\\VELK"
    [ -e "$menu/VELK.lnk" ] && fail "$step: quedó la entrada VELK del menú Inicio"
    [ -e "$menu/Carpeta del catálogo de VELK.lnk" ] && fail "$step: quedó el acceso a la carpeta del catálogo"
    wine reg query "$uninstall_key" > /dev/null 2>&1 && fail "$step: quedó la entrada de VELK entre los programas instalados"
    return 0
}

# Every file of the installed program with its checksum, to tell whether a step changed any.
program_files() {
    (cd "$program" && find . -type f -exec md5sum {} + | sort)
}

# The value of the uninstall entry named.
entry() {
    wine reg query "$uninstall_key" /v "$1" 2>/dev/null | tr -d '\r' | sed -n "s/^ *$1 *REG_[A-Z]* *//p"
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

echo "-- la entrada de los programas instalados"
[ "$(entry Publisher)" = "Los autores de VELK" ] || fail "la entrada no nombra al editor: «$(entry Publisher)»"
[ "$(entry DisplayVersion)" = "$version.1" ] || fail "la entrada dice la versión «$(entry DisplayVersion)», no $version.1"
size=$(($(entry EstimatedSize)))
used=$(du -sk "$program" | cut -f1)
[ "$size" -ge $((used * 9 / 10)) ] && [ "$size" -le $((used * 11 / 10)) ] \
    || fail "la entrada dice que VELK ocupa $size KB; ocupa $used KB"
LC_ALL=C grep -aqF "$datadir" "$menu/Carpeta del catálogo de VELK.lnk" \
    || fail "el acceso «Carpeta del catálogo de VELK» no lleva a $datadir"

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

echo "-- en una pantalla: Xvfb"
Xvfb -displayfd 3 -screen 0 1280x1024x24 3> "$work/display" > /dev/null 2>&1 &
xvfb=$!
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.2; done
[ -s "$work/display" ] || { echo "FALLO: Xvfb no arrancó" >&2; exit 1; }
export DISPLAY=":$(cat "$work/display")"

echo "-- las letras de un PDF guardado por el programa instalado"
# The installed program's files, copied, with the screenshot tool beside velk.exe: it starts as
# velk.exe does and saves each catalogue screen's list and record reports as PDF, through the
# report component that the preview's "Guardar PDF" uses.
probe="$WINEPREFIX/drive_c/velk-prueba"
mkdir -p "$probe"
cp -r "$program/bin" "$program/share" "$probe/"
cp "$screenshots" "$probe/bin/"
# On the sample this build ships: the owner's files of this check and the next version's sample
# are no catalogues. A message box would wait for ever: the tool is given five minutes.
cp -r "$shipped" "$probe/muestra"
timeout 300 wine 'C:\velk-prueba\bin\velk-screenshots.exe' 'C:\velk-prueba\salida' 'C:\velk-prueba\muestra' \
    > "$work/wine.log" 2>&1 || fail "velk-screenshots.exe terminó con error o no terminó"
wineserver -k
wineserver --wait
for pdf in libros-lista libros-ficha revistas-lista revistas-ficha; do
    faces=$(pdffonts "$probe/salida/$pdf.pdf" 2>/dev/null | tail -n +3 | awk '{ sub(/^[A-Z]+\+/, "", $1); print $1, $(NF-4) }' | sort | tr '\n' ' ')
    [ "$faces" = "LiberationSans yes LiberationSans-Bold yes " ] \
        || fail "$pdf.pdf lleva las letras «$faces», no Liberation Sans normal y negrita incluidas"
done
rm -rf "$probe"

echo "-- con VELK abierto"
# Waits for the window of that title and gives its X window, or nothing.
window_of() {
    for _ in $(seq 60); do
        found=$(xwininfo -root -tree | sed -n "s/^ *\\(0x[0-9a-f]*\\) \"$1\".*/\\1/p" | head -n 1)
        [ -n "$found" ] && { echo "$found"; return 0; }
        sleep 1
    done
    return 0
}
running() {
    kill -0 "$velk" 2>/dev/null
}
start_velk() {
    wine "$program/bin/velk.exe" > "$work/velk.log" 2>&1 &
    velk=$!
    cover=$(window_of "Biblioteca personal de Orvendel")
    [ -n "$cover" ] || { fail "VELK no abrió su portada"; return 1; }
}
velk_ended() {
    for _ in $(seq 30); do running || return 0; sleep 1; done
    fail "$1: VELK sigue abierto"
}

start_velk
# A fixed window: the window manager is told it may neither be resized nor have a resizing border.
hints=$(xprop -id "$cover" _MOTIF_WM_HINTS | sed 's/.*= //')
functions=$(echo "$hints" | cut -d, -f2)
decorations=$(echo "$hints" | cut -d, -f3)
case "$functions$decorations" in
    *0x*0x*) [ $((functions & 2)) -eq 0 ] && [ $((decorations & 4)) -eq 0 ] \
                 || fail "la portada de tamaño fijo se puede redimensionar (_MOTIF_WM_HINTS $hints)" ;;
    *) fail "la portada no dice al gestor de ventanas qué se puede hacer con ella (_MOTIF_WM_HINTS «$hints»)" ;;
esac
before=$(program_files)
run_windows "\"$(winepath -w "$setup")\" /S"
expect_status 3 "el instalador con VELK abierto"
uninstall /S
expect_status 3 "el desinstalador con VELK abierto"
[ "$(program_files)" = "$before" ] || fail "con VELK abierto, el instalador o el desinstalador cambiaron el programa"
program_installed "con VELK abierto"
running || fail "el instalador o el desinstalador cerraron VELK sin que se lo pidieran"
[ "$(entry DisplayVersion)" = "$version.1" ] || fail "con VELK abierto, el instalador cambió la versión instalada"

run_windows "\"$(winepath -w "$setup")\" /S /CERRAR_VELK"
expect_status 0 "el instalador con /CERRAR_VELK"
velk_ended "el instalador con /CERRAR_VELK"
program_installed "el instalador con /CERRAR_VELK"
[ "$(entry DisplayVersion)" = "$version" ] || fail "con /CERRAR_VELK, el instalador no instaló su versión"
owner_files_kept "$kept" "el instalador con /CERRAR_VELK"

start_velk
uninstall /S /CERRAR_VELK
expect_status 0 "el desinstalador con /CERRAR_VELK"
velk_ended "el desinstalador con /CERRAR_VELK"
program_removed "el desinstalador con /CERRAR_VELK"
owner_files_kept "$kept" "el desinstalador con /CERRAR_VELK"
[ -d "$folder" ] || fail "el desinstalador borró la carpeta de instalación"

echo "-- un archivo en uso al desinstalar se borra al reiniciar"
in_wine "$setup" /S
holder_exe="$work/hold-file.exe"
x86_64-w64-mingw32-gcc-posix -municode -O2 -o "$holder_exe" "$here/hold-file.c"
wine "$holder_exe" 'C:\Program Files\VELK\bin\Qt6Core.dll' "$(winepath -w "$work/held")" > /dev/null 2>&1 &
holder=$!
for _ in $(seq 60); do [ -f "$work/held" ] && break; sleep 0.5; done
[ -f "$work/held" ] || fail "no se pudo tener abierto Qt6Core.dll"
uninstall /S
expect_status $((3010 % 256)) "el desinstalador con un archivo en uso"
left=$(cd "$program" && find . -type f)
[ "$left" = "./bin/Qt6Core.dll" ] || fail "el desinstalador dejó «$(echo "$left" | tr '\n' ' ')», no solo el archivo en uso"
[ -e "$menu/VELK.lnk" ] && fail "con un archivo en uso, quedó la entrada VELK del menú Inicio"
kill "$holder"
wait "$holder" 2>/dev/null || true
wineboot -r > /dev/null 2>&1
wineserver --wait
program_removed "reinicio tras desinstalar con un archivo en uso"
owner_files_kept "$kept" "desinstalar con un archivo en uso"

echo "-- el catálogo que elige el dueño, sin preguntas"
rm -rf "$folder"
mine="$WINEPREFIX/drive_c/Mis documentos"
mkdir -p "$mine"
{ echo "Catálogo elegido"; seq 1 30000; } > "$mine/Mi catalogo.mdb"
{ echo "Otro catálogo"; seq 1 20000; } > "$mine/Otro.mdb"
touch -d '2001-02-03 04:05:06' "$mine/Mi catalogo.mdb" "$mine/Otro.mdb"
cp -p "$mine/Mi catalogo.mdb" "$mine/Otro.mdb" "$work/"
originals_untouched() {
    for name in "Mi catalogo.mdb" Otro.mdb; do
        cmp -s "$work/$name" "$mine/$name" && [ "$(stat -c %Y "$mine/$name")" = "$(stat -c %Y "$work/$name")" ] \
            || fail "$1: el original «$name» cambió"
    done
}
setup_windows=$(winepath -w "$setup")
run_windows "\"$setup_windows\" /S \"/CATALOGO=C:\\Mis documentos\\Mi catalogo.mdb\""
expect_status 0 "el instalador con /CATALOGO"
cmp -s "$work/Mi catalogo.mdb" "$folder/VELK.mdb" || fail "/CATALOGO no copió el catálogo elegido como VELK.mdb"
originals_untouched "/CATALOGO"
sample_placed "/CATALOGO" $(ls "$shipped" | grep -v '^VELK.mdb$')
[ "$(ls "$folder" | wc -l)" -eq "$(ls "$shipped" | wc -l)" ] || fail "/CATALOGO dejó en la carpeta algo más que el catálogo y la muestra"

run_windows "\"$setup_windows\" /S /CATALOGO=\"C:\\Mis documentos\\Otro.mdb\""
expect_status 5 "el instalador con /CATALOGO sobre un VELK.mdb"
cmp -s "$work/Mi catalogo.mdb" "$folder/VELK.mdb" || fail "/CATALOGO sin /REEMPLAZAR cambió el VELK.mdb que había"
run_windows "\"$setup_windows\" /S \"/CATALOGO=C:\\Mis documentos\\No existe.mdb\""
expect_status 4 "el instalador con un /CATALOGO que no existe"
run_windows "\"$setup_windows\" /S \"/CATALOGO=$datadir\\VELK.mdb\""
expect_status 0 "el instalador con /CATALOGO del mismo VELK.mdb"
cmp -s "$work/Mi catalogo.mdb" "$folder/VELK.mdb" || fail "/CATALOGO del mismo VELK.mdb lo cambió"
run_windows "\"$setup_windows\" /S /REEMPLAZAR \"/CATALOGO=C:\\Mis documentos\\Otro.mdb\""
expect_status 0 "el instalador con /CATALOGO y /REEMPLAZAR"
cmp -s "$work/Otro.mdb" "$folder/VELK.mdb" || fail "/REEMPLAZAR no puso el catálogo elegido como VELK.mdb"
cmp -s "$work/Mi catalogo.mdb" "$folder/VELK (anterior).mdb" || fail "/REEMPLAZAR no guardó el VELK.mdb que había"
originals_untouched "/REEMPLAZAR"
in_wine "$program/desinstalar.exe" /S
program_removed "desinstalar tras /CATALOGO"
cmp -s "$work/Otro.mdb" "$folder/VELK.mdb" && cmp -s "$work/Mi catalogo.mdb" "$folder/VELK (anterior).mdb" \
    || fail "el desinstalador cambió los catálogos del dueño"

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
echo "Los archivos del dueño quedaron idénticos byte a byte al instalar, reparar, actualizar, copiar su catálogo y desinstalar en Windows (wine), también con VELK abierto y con un archivo en uso."
