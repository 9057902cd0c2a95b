#!/bin/sh
# Installs VELK with its installer in a fresh wine prefix and uses the installed program on the
# windows platform under Xvfb, with openbox, as its owner would: the installer's pages, the cover,
# the menu, a search on the books screen, the print preview of the selection; then `velk.exe
# CARPETA` on a copy of the sample in a folder with a non-ASCII name; last the uninstaller's pages
# with VELK open. Saves a picture of the screen at each step, to look at.
#   tools/windows/try-installed.sh <velk-setup-VERSION.exe> <folder for the pictures>
# Needs `tools/windows/install-deps.sh screens`. The clicks go to places in the screens' layout
# (relative to the window's client area); after each, the window expected must be the one in front,
# or the script stops, so that no picture shows a screen other than the one it is named after.
set -eu
setup=$(realpath "$1")
mkdir -p "$2"
shots=$(realpath "$2")
work=$(mktemp -d)
export WINEPREFIX="$work/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winedbg.exe=d" LC_ALL=C.UTF-8
unset WINEPATH
display=:$((60 + $$ % 30))
Xvfb "$display" -screen 0 1280x1024x24 > /dev/null 2>&1 &
xvfb=$!
trap 'wineserver -k 2>/dev/null || true; kill $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
export DISPLAY="$display"
sleep 1
openbox > /dev/null 2>&1 &

wineboot --init > /dev/null 2>&1
program='C:\Program Files\VELK\bin\velk.exe'

shot() {
    sleep "$2"
    import -window root "$shots/$1.png"
    echo "$shots/$1.png: $(xdotool getactivewindow getwindowname 2>/dev/null)"
}

# Waits up to 40 s for the window whose title is given to be in front.
expect() {
    for _ in $(seq 40); do
        xdotool getactivewindow getwindowname 2>/dev/null | grep -q "$1" && return 0
        sleep 1
    done
    echo "FALLO: no se abrió la ventana «$1»; delante está «$(xdotool getactivewindow getwindowname 2>/dev/null)»" >&2
    exit 1
}

# Clicks at a place inside the window whose title is given.
click() {
    window=$(xdotool search --onlyvisible --name "$1" | head -n 1)
    xdotool mousemove --window "$window" "$2" "$3" click 1
}

to_books() {
    expect "Biblioteca personal"
    click "Biblioteca personal" 79 567  # Ir al menú
    expect "VELK - Menú"
    shot "$1-menu" 2
    click "VELK - Menú" 76 186          # Libros
    expect "VELK - Libros"
    shot "$1-libros" 3
}

echo "-- el instalador, página a página"
wine "$setup" > "$work/setup.log" 2>&1 &
expect "Instalación de VELK"
shot 0-instalador-1-bienvenida 2
xdotool key Return
shot 0-instalador-2-carpeta 2
xdotool key Return
shot 0-instalador-3-su-catalogo 2
xdotool key Return
shot 0-instalador-4-final 40
xdotool key space Return                 # without "Abrir VELK"
wineserver --wait

echo "-- la carpeta fija"
wine "$program" > "$work/velk.log" 2>&1 &
expect "Biblioteca personal"
shot 1-portada 2
to_books 2
click "VELK - Libros" 159 194           # Título
click "VELK - Libros" 475 195
xdotool type --delay 80 historia
click "VELK - Libros" 498 496           # Realizar consulta
shot 3-libros-historia 6
click "VELK - Libros" 602 560           # Imprimir
expect "Impresión de fichas"
shot 4-vista-previa 6
wineserver -k

echo "-- velk.exe CARPETA, en una carpeta Ñandú"
datadir=$(winepath -u 'C:\Archivos de programa\VELK')
mkdir -p "$datadir/Ñandú"
cp "$datadir/VELK.mdb" "$datadir"/*.rpt "$datadir"/*.rtf "$datadir/Ñandú/"
wine "$program" 'C:\Archivos de programa\VELK\Ñandú' > "$work/velk.log" 2>&1 &
expect "Biblioteca personal"
shot 5-nandu-portada 2
to_books 5-nandu
click "VELK - Libros" 498 496           # Realizar consulta, sin criterios: todos
shot 5-nandu-todos 6
wineserver -k

echo "-- el desinstalador con VELK abierto"
wine "$program" > "$work/velk.log" 2>&1 &
expect "Biblioteca personal"
wine 'C:\Program Files\VELK\desinstalar.exe' > "$work/un.log" 2>&1 &
expect "Desinstalación de VELK"
shot 6-desinstalador-1-confirmar 2
xdotool key Return
shot 6-desinstalador-2-velk-abierto 2
xdotool key Return                       # Cerrar VELK y continuar
shot 6-desinstalador-3-final 15
wineserver -k
