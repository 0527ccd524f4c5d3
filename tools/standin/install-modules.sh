#!/bin/sh
# Installs the stand-in suite module under module names in a program folder:
#   install-modules.sh <folder> [<name>.exe ...]
# Each name becomes a symbolic link to the stand-in; without names, every
# executable that Portalyx starts gets one. The stand-in is taken from
# PORTALYX_STANDIN, else from next to this script (the build tree's copy).
set -eu

if [ $# -lt 1 ]; then
    echo "uso: $0 <carpeta> [<modulo>.exe ...]" >&2
    exit 2
fi
folder=$1
shift

standin=${PORTALYX_STANDIN:-$(dirname "$0")/portalyx-standin}
if [ ! -x "$standin" ]; then
    echo "$0: no se encuentra el módulo de sustitución $standin" >&2
    exit 1
fi
standin=$(cd "$(dirname "$standin")" && pwd)/$(basename "$standin")

if [ $# -eq 0 ]; then
    set -- modPortada.exe modBienvenida.exe \
        modCobroSalon.exe modCobroKmo.exe modCobroModa.exe modCobroSpa.exe \
        modCitas.exe modCitasTienda.exe modInventario.exe modInformes.exe modFicheros.exe \
        modDeudores.exe modPrepagos.exe modIncentivos.exe modAjustes.exe modOfertas.exe \
        modMensajesSms.exe modTratamientos.exe modFichaClinica.exe modInformacion.exe \
        modConexionRed.exe modSoporte.exe modTerminosUso.exe \
        modEnvioTiendas.exe modRecepcionTiendas.exe modMigrador.exe \
        modBuscaVersiones.exe modInstalaVersion.exe
fi

mkdir -p "$folder"
for name in "$@"; do
    case $name in
    */* | "") echo "$0: nombre de módulo no válido: $name" >&2; exit 2 ;;
    esac
    ln -sfn "$standin" "$folder/$name"
done
