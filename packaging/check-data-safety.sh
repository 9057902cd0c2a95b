#!/bin/sh
# The owner's catalogue, report files and documents in the installation folder outlive every step
# of the package: install, reinstall, upgrade, removal and purge, each run by dpkg with the
# package's real maintainer scripts against a throwaway root (DPKG_ROOT).
#   check-data-safety.sh <velk_VERSION_ARCH.deb>
set -eu
deb=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
    echo "FALLO: $*" >&2
    failures=$((failures + 1))
}

# Where the package's postinst puts the sample, and where it takes it from.
dpkg-deb -e "$deb" "$work/control"
postinst_path() {
    sed -n "s|^$1=\"\${DPKG_ROOT:-}\(.*\)\"\$|\1|p" "$work/control/postinst"
}
folder_in_root=$(postinst_path folder)
sample_in_root=$(postinst_path sample)
[ -n "$folder_in_root" ] && [ -n "$sample_in_root" ] || { echo "FALLO: el postinst no nombra la carpeta ni la muestra" >&2; exit 1; }
dpkg-deb -x "$deb" "$work/shipped"
shipped="$work/shipped$sample_in_root"

# The next version of the package, with another sample catalogue: an upgrade.
version=$(dpkg-deb -f "$deb" Version)
dpkg-deb -R "$deb" "$work/next"
sed -i "s/^Version: .*/Version: $version.1/" "$work/next/DEBIAN/control"
echo "muestra de la versión siguiente" >> "$work/next$sample_in_root/VELK.mdb"
(cd "$work/next" && find . -path ./DEBIAN -prune -o -type f -printf '%P\0' | xargs -0 md5sum > DEBIAN/md5sums)
dpkg-deb --root-owner-group -b "$work/next" "$work/next.deb" > /dev/null

new_root() {
    root=$1
    mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/triggers"
    : > "$root/var/lib/dpkg/status"
}

dpkg_in() {
    root=$1
    shift
    echo "   dpkg $*"
    dpkg --root="$root" --force-script-chrootless --force-depends --force-not-root --log=/dev/null "$@" \
        > "$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log" >&2; exit 1; }
}

# Each file of the owner's copy (under $1) is byte-identical in the folder; links are still links
# to the same place.
owner_files_kept() {
    kept=$1
    folder=$2
    step=$3
    for file in "$kept"/*; do
        name=$(basename "$file")
        if [ -L "$file" ]; then
            [ -L "$folder/$name" ] && [ "$(readlink "$folder/$name")" = "$(readlink "$file")" ] \
                || fail "$step: el enlace $name del dueño cambió"
        else
            cmp -s "$file" "$folder/$name" || fail "$step: $name del dueño cambió o desapareció"
        fi
    done
}

sample_placed() {
    folder=$1
    step=$2
    shift 2
    for name in "$@"; do
        cmp -s "$shipped/$name" "$folder/$name" || fail "$step: falta la copia de muestra de $name"
    done
}

echo "-- carpeta del dueño antes del paquete: catálogo, un informe, un documento y un enlace a un disco no montado"
root="$work/root-owner"
new_root "$root"
folder="$root$folder_in_root"
kept="$work/kept-owner"
mkdir -p "$folder" "$kept"
{ echo "Catálogo del dueño"; seq 1 50000; } > "$kept/VELK.mdb"
echo "informe del dueño" > "$kept/libros.rpt"
echo "{\\rtf1 documento del dueño}" > "$kept/Reconstruccion.rtf"
ln -s "$work/disco-ausente/FichRev.rpt" "$kept/FichRev.rpt"
cp -P "$kept"/* "$folder/"
for step in "-i $deb" "-i $deb" "-i $work/next.deb" "-r velk" "-P velk"; do
    # shellcheck disable=SC2086  # the step is an option and its argument
    dpkg_in "$root" $step
    owner_files_kept "$kept" "$folder" "dpkg $step"
    [ -e "$work/disco-ausente" ] && fail "dpkg $step: se escribió a través del enlace del dueño"
    case "$step" in
        -i*) sample_placed "$folder" "dpkg $step" revistas.rpt FichLibro.rpt DescripcioBase.rtf ;;
    esac
    case "$step" in
        *next.deb) cmp -s "$work/next$sample_in_root/VELK.mdb" "$root$sample_in_root/VELK.mdb" \
                       || fail "dpkg $step: no se actualizó la muestra del paquete" ;;
    esac
done
[ -e "$root$sample_in_root" ] && fail "el paquete purgado dejó su muestra en $sample_in_root"

echo "-- sin carpeta antes del paquete; el dueño copia su catálogo sobre el de muestra"
root="$work/root-new"
new_root "$root"
folder="$root$folder_in_root"
kept="$work/kept-new"
mkdir -p "$kept"
dpkg_in "$root" -i "$deb"
sample_placed "$folder" "dpkg -i (primera vez)" $(ls "$shipped")
{ echo "Catálogo propio"; seq 1 70000; } > "$kept/VELK.mdb"
cp "$kept/VELK.mdb" "$folder/VELK.mdb"
for step in "-i $work/next.deb" "-i $work/next.deb" "-r velk" "-P velk"; do
    # shellcheck disable=SC2086
    dpkg_in "$root" $step
    owner_files_kept "$kept" "$folder" "dpkg $step"
done
[ "$(ls "$folder" | wc -l)" -eq "$(ls "$shipped" | wc -l)" ] || fail "la carpeta perdió o ganó archivos"

if [ "$failures" -ne 0 ]; then
    echo "$failures fallos" >&2
    exit 1
fi
echo "Los archivos del dueño quedaron idénticos byte a byte al instalar, reinstalar, actualizar, desinstalar y purgar."
