#!/usr/bin/env bash
# Runs a fixed script of plumeroc-cli commands on a copy of the committed program folder
# (data.tar.gz, made by make_data.sh) and prints every command with its output and exit status,
# so that two builds can be compared byte for byte:
#   tools/cli_snapshot/run.sh OLD/plumeroc-cli >old.txt; tools/cli_snapshot/run.sh NEW/plumeroc-cli >new.txt
#   diff old.txt new.txt
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cli=$(realpath "$1")
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
tar -C "$home" -xzf "$here/data.tar.gz"
export PLUMEROC_HOME=$home/plumeroc
user=$(ls "$PLUMEROC_HOME" | grep -v -e '\.' -e '^temp$' | head -1)
data=$PLUMEROC_HOME/$user
# The temporary folder and the time of the run (lines written for containers found without one)
# are the only things that differ from one run to the next.
clean() { sed -e "s#$home#HOME#g" -e 's#Charg\(é\|e\) le [0-9/]* A [0-9:]*#Chargé le DATE#g'; }
run() {
  echo "\$ plumeroc-cli $*" | clean
  "$cli" "$@" 2>&1 | clean
  echo "[exit ${PIPESTATUS[0]}]"
}
sums() { (cd "$data" && find . -type f ! -name LOG.OVT -print0 | sort -z | xargs -0 md5sum); }
run help
run nonsense
run config get GENERAL RECOIS
run config get SMTP Password
run config get NOPE NOPE
run accounts list
run contacts list
run spam list
run rules list
run agenda list
run db list
run list
while IFS= read -r folder; do run list "$folder"; done < <(ls "$data" | sort)
run status
while IFS= read -r c; do run store show "$c"; done < <(cd "$data" && find . -name '*.pvlx' | sort)
first=$(cd "$data" && find . -name '*.pvlx' | sort | head -1)
run store unpack "$data/${first#./}"
sums
run store clean "$data/${first%.pvlx}"
rm -f "$data/${first#./}"
run db purge
run db list
run config set GENERAL ENVOIE 5
run config get GENERAL ENVOIE
run config set GENERAL ENVOIE abc
run contacts add --name "Zoé" --email zoe@exemple.fr --group Famille
run contacts list
run rules add --name Nouvelle --match x --field subject --target Divers
run rules list
run agenda add 01/01/2027 "An" "Bonne année"
run agenda list
run spam block-sender "pub@"
run spam list
run accounts remove 1
run accounts list
run accounts remove 9
run list
run status
sums
