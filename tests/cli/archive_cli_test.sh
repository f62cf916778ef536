#!/usr/bin/env bash
# plumeroc-cli export, export list, import and repair: archives written from the format by
# make_evlx.py (not by the exporter), hostile archives, an import killed on the way, and a repair
# of a damaged store.
set -u
cli=$1
mime=$2
here=$(cd "$(dirname "$0")" && pwd)
make_evlx() { python3 "$here/make_evlx.py" "$@"; }
store_data=$here/../data/store
. "$here/cli_check.sh"
work=$(mktemp -d)
trap 'rm -rf "$PLUMEROC_HOME" "$work"' EXIT
# Every file below a folder with its checksum, to see that nothing changed.
snapshot() { (cd "$1" && find . -type f -print0 | sort -z | xargs -0 -r md5sum); }

# A store made by the program: three messages in the user folder "Import".
"$cli" import-eml "$mime/related_cid_logo.eml" "$mime/plain_link.eml" "$mime/mixed_nameless_jpeg_rfc822.eml" >/dev/null
data=$(ls -d "$PLUMEROC_HOME"/*/)
user=$(basename "$data")

# --- A hand-built archive imports: its message where its name says, its configuration replaced.
printf '[hand]\r\n' >"$work/conf.ini"
: >"$work/empty"
make_evlx "$work/hand.evlx" "$user\\FAVORIS\\hand.pvlx=$store_data/hand_made.pvlx" "conf.ini=$work/conf.ini" \
  "carnadr.dat=$work/empty"
cp "$data/conf.ini" "$work/conf.before" 2>/dev/null || : >"$work/conf.before"
out=$("$cli" import "$work/hand.evlx" --config)
check "hand import exit" 0 $?
check "hand import output" "$(printf 'restored\t%sFAVORIS/hand.pvlx\nrestored\t%sconf.ini\nrenamed\t0\npassed over\t1' "$data" "$data")" "$out"
cmp -s "$store_data/hand_made.pvlx" "$data/FAVORIS/hand.pvlx"
check "hand container" 0 $?
check "hand container reads" "4711" "$("$cli" store show "$data/FAVORIS/hand.pvlx" | awk -F'\t' '$1 == "identifier" { print $2 }')"
check "conf.ini replaced" "[hand]" "$(tr -d '\r' <"$data/conf.ini")"
cmp -s "$work/conf.before" "$data/conf.ini.ancien"
check "old conf.ini kept" 0 $?
check "empty record makes no file" "no" "$([ -e "$data/carnadr.dat" ] && echo yes || echo no)"

# --- An exported archive is the format byte for byte: rebuilt from the same files by the script.
out=$("$cli" export --out "$work/all" --all --config)
check "export exit" 0 $?
check "extension added" "yes" "$([ -f "$work/all.evlx" ] && echo yes || echo no)"
listing=$("$cli" export list "$work/all.evlx")
check "export list exit" 0 $?
args=()
while IFS=$'\t' read -r size name; do
  if [[ $name == *\\* ]]; then args+=("$name=$PLUMEROC_HOME/${name//\\//}"); else args+=("$name=$data/$name"); fi
done <<<"$listing"
make_evlx "$work/again.evlx" "${args[@]}"
cmp -s "$work/all.evlx" "$work/again.evlx"
check "export byte for byte" 0 $?
check "messages then configuration" "$user\\FAVORIS\\hand.pvlx" "$(echo "$listing" | sed -n 1p | cut -f2)"
check "four messages" 4 "$(echo "$listing" | grep -c '\.pvlx$')"
check "configuration last" "conf.ini" "$(echo "$listing" | grep -v '\.pvlx$' | head -1 | cut -f2)"
check "export summary" "messages	4" "$(echo "$out" | head -1)"
"$cli" export --out "$work/fav.evlx" --folder FAVORIS >/dev/null
check "one folder" "1" "$("$cli" export list "$work/fav.evlx" | wc -l)"
"$cli" export --out "$work/x.evlx" --folder ../etc >/dev/null 2>&1
check "unknown folder" 2 $?

# Imported into another installation, the same bytes come back; run again, nothing is written twice.
other=$(mktemp -d)
out=$(PLUMEROC_HOME=$other "$cli" import "$work/all.evlx")
check "other import exit" 0 $?
check "other restored" 4 "$(echo "$out" | grep -c '^restored')"
while IFS= read -r -d '' f; do
  cmp -s "$PLUMEROC_HOME/$f" "$other/$f" || check "same bytes $f" same different
done < <(cd "$PLUMEROC_HOME" && find . -name '*.pvlx' -print0)
out=$(PLUMEROC_HOME=$other "$cli" import "$work/all.evlx")
check "second import writes nothing" "0 4" "$(echo "$out" | grep -c '^restored') $(echo "$out" | grep -c '^already there')"
rm -rf "$other"

# --- Hostile archives are refused and nothing is written.
echo evil >"$work/evil"
head -c 5000 /dev/urandom >"$work/blob"
declare -A hostile=(
  [traversal]="..\\..\\..\\evil.pvlx=$work/evil"
  [absolute]="/tmp/evil.pvlx=$work/evil"
  [script]="$user\\FAVORIS\\run.sh=$work/evil"
)
for what in "${!hostile[@]}"; do
  make_evlx "$work/h.evlx" "$user\\FAVORIS\\good.pvlx=$work/blob" "${hostile[$what]}"
  before=$(snapshot "$PLUMEROC_HOME")
  err=$("$cli" import "$work/h.evlx" --config 2>&1 >/dev/null)
  check "$what refused" 1 $?
  check "$what message" "Une erreur est survenue le fichier evlx est corrompu .." "$(echo "$err" | head -1)"
  check "$what wrote nothing" "$before" "$(snapshot "$PLUMEROC_HOME")"
done
make_evlx "$work/h.evlx" "$user\\FAVORIS\\good.pvlx=$work/blob" --size 6000 "$user\\FAVORIS\\big.pvlx=$work/blob"
before=$(snapshot "$PLUMEROC_HOME")
"$cli" import "$work/h.evlx" >/dev/null 2>&1
check "size larger than the file refused" "1 $before" "$? $(snapshot "$PLUMEROC_HOME")"
make_evlx "$work/h.evlx" "$user\\FAVORIS\\good.pvlx=$work/blob" "$user\\FAVORIS\\cut.pvlx=$work/blob" --cut 1
"$cli" import "$work/h.evlx" >/dev/null 2>&1
check "cut last record refused" "1 $before" "$? $(snapshot "$PLUMEROC_HOME")"
make_evlx "$work/h.evlx" --tiny 100000
"$cli" import "$work/h.evlx" >"$work/tiny.out"
check "tiny records" "0 passed over	100000" "$? $(tail -1 "$work/tiny.out")"
check "tiny records wrote nothing" "$before" "$(snapshot "$PLUMEROC_HOME")"

# --- An import killed on the way leaves only whole files, and runs again to its end.
src=$(mktemp -d)
mkdir -p "$src/jean/ARCHIVE/big"
args=()
for i in $(seq 1 40); do
  # Every twentieth is larger than what the import writes whole: it goes through a buffer.
  head -c $((i % 20 == 0 ? 17000000 : 1000000)) /dev/urandom >"$src/jean/ARCHIVE/big/m$i.pvlx"
  args+=("jean\\ARCHIVE\\big\\m$i.pvlx=$src/jean/ARCHIVE/big/m$i.pvlx")
done
make_evlx "$work/big.evlx" "${args[@]}"
# Killed on the way: once 1, 19 (the next one is a large one) and 30 messages are there.
whole() { ls "$1/jean/ARCHIVE/big" 2>/dev/null | grep -c '\.pvlx$'; }
for at in 1 19 30; do
  dest=$(mktemp -d)
  PLUMEROC_HOME=$dest "$cli" import "$work/big.evlx" >/dev/null 2>&1 &
  pid=$!
  for _ in $(seq 1 3000); do
    [ "$(whole "$dest")" -ge "$at" ] && break
    sleep 0.005
  done
  kill -9 "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  check "killed half-way at $at" "yes" "$([ "$(whole "$dest")" -lt 40 ] && echo yes || echo no)"
  torn=0
  for f in "$dest"/jean/ARCHIVE/big/*.pvlx; do
    [ -e "$f" ] || continue
    cmp -s "$f" "$src/jean/ARCHIVE/big/$(basename "$f")" || torn=$((torn + 1))
  done
  check "no torn file after a kill at $at" 0 "$torn"
  PLUMEROC_HOME=$dest "$cli" import "$work/big.evlx" >/dev/null
  check "import runs again after a kill at $at" 0 $?
  same=0
  for i in $(seq 1 40); do cmp -s "$dest/jean/ARCHIVE/big/m$i.pvlx" "$src/jean/ARCHIVE/big/m$i.pvlx" && same=$((same + 1)); done
  check "all messages whole after a kill at $at" "40 40" "$same $(whole "$dest")"
  rm -rf "$dest"
done
rm -rf "$src"

# --- Repair: broken containers to quarantine, leftovers gone, foreign files left.
cp "$store_data/hand_made.pvlx" "$data/FAVORIS/ok.pvlx"
head -c 100 "$store_data/hand_made.pvlx" >"$data/FAVORIS/cut.pvlx"
: >"$data/FAVORIS/ok.mail"
mkdir -p "$data/FAVORIS/okTE8P" && : >"$data/FAVORIS/okTE8P/a.pdf"
echo mine >"$data/FAVORIS/notes.txt"
out=$("$cli" repair)
check "repair exit" 0 $?
check "repair quarantines" "$(printf 'quarantined\t%sFAVORIS/cut.pvlx\t%sQUARANTAINE/FAVORIS/cut.pvlx' "$data" "$data")" \
  "$(echo "$out" | grep '^quarantined')"
check "repair leaves foreign" "$(printf 'left\t%sFAVORIS/notes.txt' "$data")" "$(echo "$out" | grep $'^left\t')"
check "repair kept" "yes yes no no" "$([ -f "$data/FAVORIS/ok.pvlx" ] && echo yes) $([ -f "$data/FAVORIS/notes.txt" ] && echo yes) \
$([ -e "$data/FAVORIS/ok.mail" ] && echo yes || echo no) $([ -e "$data/FAVORIS/okTE8P" ] && echo yes || echo no)"
cmp -s "$store_data/hand_made.pvlx" "$data/FAVORIS/ok.pvlx"
check "good container untouched" 0 $?

# "Tout supprimer" says what it would delete and does nothing without --yes.
before=$(snapshot "$PLUMEROC_HOME")
out=$("$cli" repair --everything 2>/dev/null)
check "everything needs --yes" "1 $before" "$? $(snapshot "$PLUMEROC_HOME")"
check "everything lists the user's folder" "$(printf 'would delete\t%s' "$data")" "$(echo "$out" | grep -F "$data")"
"$cli" repair --everything --yes >/dev/null
check "everything deleted" "0" "$(find "$PLUMEROC_HOME" -mindepth 1 -type d | wc -l)"

finish
