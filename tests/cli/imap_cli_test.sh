#!/usr/bin/env bash
# plumeroc-cli imap against the test Dovecot: folders with accents, spaces and "&" created,
# listed, renamed and deleted; messages listed, downloaded (they stay on the server), moved and
# deleted by UID; check and retrieve say that an IMAP account's mail is the IMAP commands' business.
# $1: plumeroc-cli, $2: the servers' servers.env.
set -u
cli=$1
# shellcheck disable=SC1090
. "$2"
. "$(dirname "$0")/cli_check.sh"
fail() { echo "FAIL $1"; echo "$2" | sed 's/^/  /'; failures=$((failures + 1)); }

user=cliimap$$x$RANDOM
box=$MAIL_DIR/$user/Maildir
mkdir -p "$box/new" "$box/cur" "$box/tmp"
for day in 1 2 3; do
  f="$box/tmp/$(date +%s).M00000${day}P$$.cli"
  printf 'From: Expediteur <e%s@example.org>\nTo: vous@plumeroc.test\nSubject: Message %s\nDate: Mon, %s May 2025 10:00:00 +0200\n\nBonjour %s\n' \
    "$day" "$day" "$day" "$day" >"$f"
  mv "$f" "$box/new/"
done
chown -R 8:8 "$MAIL_DIR/$user"

out=$("$cli" accounts add --imap --server localhost --port "$IMAP_PORT" --user "$user" --password "pw-$user" 2>&1) ||
  fail "accounts add --imap" "$out"
out=$("$cli" probe --imap --server localhost --port "$IMAP_PORT" --user "$user" --password "pw-$user" --trust 2>&1) ||
  fail "probe --imap --trust" "$out"

# Folders: accents, blanks and "&", at the top and under another one ("/" is the server's separator).
for name in "Archivé & Co" "Archivé & Co/Été 2024" "Corbeille"; do
  out=$("$cli" imap mkdir 0 "$name" 2>&1) || fail "imap mkdir $name" "$out"
done
out=$("$cli" imap folders 0 2>/dev/null) || fail "imap folders" "$out"
printf '%s\n' "$out" | awk -F'\t' '$1 == "Archivé & Co" && $2 == "0" && $4 == "Archiv&AOk- &- Co" { found = 1 } END { exit !found }' ||
  fail "a folder's name shown and its server name" "$out"
printf '%s\n' "$out" | awk -F'\t' '$1 == "Archivé & Co/Été 2024" && $4 == "Archiv&AOk- &- Co/&AMk-t&AOk- 2024" { found = 1 } END { exit !found }' ||
  fail "a sub-folder under its parent's server name" "$out"
printf '%s\n' "$out" | awk -F'\t' '$1 == "INBOX" && $2 == "3" { found = 1 } END { exit !found }' ||
  fail "INBOX and its count" "$out"

out=$("$cli" imap rename 0 "Archivé & Co/Été 2024" "Archivé & Co/Hiver" 2>&1) || fail "imap rename" "$out"
out=$("$cli" imap folders 0 2>/dev/null)
printf '%s\n' "$out" | grep -q "^Archivé & Co/Hiver	" && ! printf '%s\n' "$out" | grep -q "Été" ||
  fail "the renamed folder" "$out"

# Messages by UID.
out=$("$cli" imap list 0 INBOX 2>/dev/null) || fail "imap list" "$out"
[ "$(printf '%s\n' "$out" | grep -c .)" -eq 3 ] || fail "imap list shows 3 rows" "$out"
printf '%s\n' "$out" | head -1 | awk -F'\t' 'NF != 6 || $1 != "1" || $2 !~ /^01\/05\/2025 / || $3 != "vous@plumeroc.test" || $5 != "Message 1" || $6 != "0" { exit 1 }' ||
  fail "a row's six columns" "$out"

out=$("$cli" imap retrieve 0 INBOX 2 2>/dev/null) || fail "imap retrieve" "$out"
[ "$(printf '%s\n' "$out" | grep -c .)" -eq 1 ] && [ -f "$(printf '%s\n' "$out" | head -1)" ] ||
  fail "imap retrieve prints the container" "$out"
[ "$(find "$box/new" "$box/cur" -type f | wc -l)" -eq 3 ] || fail "a download leaves the server as it was" "$(ls -R "$box")"
folder=$(printf '%s' "localhost$user" | sed 's/\./R/g')
out=$("$cli" list "$folder" 2>&1)
printf '%s\n' "$out" | grep -q "Message 2" || fail "the downloaded message is in the account's list" "$out"

out=$("$cli" imap move 0 INBOX 1 3 --to "Archivé & Co" 2>&1) || fail "imap move" "$out"
out=$("$cli" imap list 0 "Archivé & Co" 2>/dev/null)
[ "$(printf '%s\n' "$out" | cut -f5 | sort | tr '\n' ,)" = "Message 1,Message 3," ] || fail "moved messages" "$out"
out=$("$cli" imap list 0 INBOX 2>/dev/null)
[ "$(printf '%s\n' "$out" | cut -f5)" = "Message 2" ] || fail "the source keeps the others" "$out"

out=$("$cli" imap delete 0 INBOX 2 2>&1) || fail "imap delete" "$out"
out=$("$cli" imap list 0 INBOX 2>/dev/null)
[ -z "$out" ] || fail "INBOX is empty" "$out"

# A stale UIDVALIDITY: refused, nothing deleted.
out=$("$cli" imap delete 0 "Archivé & Co" 1 --uidvalidity 1 2>&1)
[ $? -eq 1 ] || fail "a stale UIDVALIDITY exits 1" "$out"
printf '%s\n' "$out" | grep -q "UIDVALIDITY" || fail "a stale UIDVALIDITY is said" "$out"
[ "$("$cli" imap list 0 "Archivé & Co" 2>/dev/null | grep -c .)" -eq 2 ] || fail "nothing deleted" ""

# A name cp1252 cannot hold (Japanese) is shown as the server wrote it and found again by it.
mkdir -p "$box/.&ZeVnLIqe-/cur" "$box/.&ZeVnLIqe-/new" "$box/.&ZeVnLIqe-/tmp"
chown -R 8:8 "$box/.&ZeVnLIqe-"
out=$("$cli" imap folders 0 2>/dev/null)
printf '%s\n' "$out" | awk -F'\t' '$1 == "&ZeVnLIqe-" && $4 == "&ZeVnLIqe-" { found = 1 } END { exit !found }' ||
  fail "a name without cp1252 form is shown as it is" "$out"
out=$("$cli" imap mkdir 0 "&ZeVnLIqe-/Sous" 2>&1) || fail "imap mkdir under it" "$out"
"$cli" imap folders 0 2>/dev/null | awk -F'\t' '$4 == "&ZeVnLIqe-/Sous" { found = 1 } END { exit !found }' ||
  fail "the sub-folder is under the same folder" "$("$cli" imap folders 0 2>&1)"
out=$("$cli" imap rmdir 0 "&ZeVnLIqe-/Sous" 2>&1) || fail "imap rmdir of it" "$out"

out=$("$cli" imap rmdir 0 "Archivé & Co" 2>&1)
[ $? -eq 1 ] && printf '%s\n' "$out" | grep -q "n'est pas vide" || fail "a folder with sub-folders is kept" "$out"
out=$("$cli" imap rmdir 0 INBOX 2>&1)
[ $? -eq 1 ] || fail "INBOX is kept" "$out"
out=$("$cli" imap rmdir 0 "Corbeille" 2>&1) || fail "imap rmdir" "$out"
"$cli" imap folders 0 2>/dev/null | grep -q "^Corbeille	" && fail "the folder is gone" ""
out=$("$cli" imap rmdir 0 "Nulle part" 2>&1)
[ $? -eq 1 ] || fail "an unknown folder exits 1" "$out"

# A server whose hierarchy separator is "." (the test Dovecot gives it to "dotsep" users).
dotuser=dotsep$$x$RANDOM
mkdir -p "$MAIL_DIR/$dotuser/Maildir/new" "$MAIL_DIR/$dotuser/Maildir/cur" "$MAIL_DIR/$dotuser/Maildir/tmp"
chown -R 8:8 "$MAIL_DIR/$dotuser"
out=$("$cli" accounts add --imap --server localhost --port "$IMAP_PORT" --user "$dotuser" --password "pw-$dotuser" 2>&1) ||
  fail "accounts add (dot separator)" "$out"
for name in "Archivé & Co" "Archivé & Co.Été 2024"; do
  out=$("$cli" imap mkdir 1 "$name" 2>&1) || fail "imap mkdir $name (dot separator)" "$out"
done
out=$("$cli" imap folders 1 2>/dev/null)
printf '%s\n' "$out" | awk -F'\t' '$1 == "Archivé & Co.Été 2024" && $4 == "Archiv&AOk- &- Co.&AMk-t&AOk- 2024" { found = 1 } END { exit !found }' ||
  fail "a sub-folder under a \".\" separator" "$out"
out=$("$cli" imap rename 1 "Archivé & Co.Été 2024" "Archivé & Co.Hiver" 2>&1) || fail "imap rename (dot separator)" "$out"
"$cli" imap folders 1 2>/dev/null | awk -F'\t' '$4 == "Archiv&AOk- &- Co.Hiver" { found = 1 } END { exit !found }' ||
  fail "renamed under a \".\" separator" "$("$cli" imap folders 1 2>&1)"
out=$("$cli" imap rmdir 1 "Archivé & Co.Hiver" 2>&1) || fail "imap rmdir (dot separator)" "$out"
# Under a parent shown as its server name, the separator the server announced joins them.
mkdir -p "$MAIL_DIR/$dotuser/Maildir/.&ZeVnLIqe-/cur" "$MAIL_DIR/$dotuser/Maildir/.&ZeVnLIqe-/new" \
  "$MAIL_DIR/$dotuser/Maildir/.&ZeVnLIqe-/tmp"
chown -R 8:8 "$MAIL_DIR/$dotuser"
out=$("$cli" imap mkdir 1 "&ZeVnLIqe-.Sous" 2>&1) || fail "imap mkdir under it (dot separator)" "$out"
"$cli" imap folders 1 2>/dev/null | awk -F'\t' '$4 == "&ZeVnLIqe-.Sous" { found = 1 } END { exit !found }' ||
  fail "the sub-folder is under the same folder (dot separator)" "$("$cli" imap folders 1 2>&1)"

# check and retrieve: the IMAP account is named, not passed over silently.
out=$("$cli" check 2>&1)
printf '%s\n' "$out" | grep -q "Compte IMAP -> localhost ($user) : son courrier se consulte par les commandes IMAP" ||
  fail "check names the IMAP account" "$out"
out=$("$cli" retrieve 2>&1)
printf '%s\n' "$out" | grep -q "Compte IMAP -> localhost ($user)" || fail "retrieve names the IMAP account" "$out"

[ $failures -eq 0 ] && echo "imap cli: all passed"
exit $((failures > 0))
