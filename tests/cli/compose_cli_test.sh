#!/usr/bin/env bash
# plumeroc-cli compose: queueing into the outbox; with "send" (and the test servers running) the
# message goes through Postfix into a Dovecot mailbox, and Python's email package reads it back.
set -uo pipefail
cli=$1
mode=${2:-queue}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/cli_check.sh"
work=$(mktemp -d)
trap 'rm -rf "$PLUMEROC_HOME" "$work"' EXIT
data() { dirname "$(dirname "$(cat "$work/out")")"; }

"$cli" config set SMTP Email moi@plumeroc.test >/dev/null
"$cli" config set SMTP Nom 'Élodie Dupré' >/dev/null
printf 'Bonjour,\nÇa va ? Voici le logo : <img src="logo.png">\n' >"$work/body.txt"
printf '<html><body><p>Voil&agrave; l\x27\xc3\xa9t\xc3\xa9 <img src="logo.png"></p></body></html>\n' >"$work/body.html"
head -c 3000 /dev/urandom >"$work/logo.png"
head -c 70000 /dev/urandom >"$work/rapport.pdf"

if [ "$mode" = queue ]; then
  path=$("$cli" compose --to 'a@b.c; x@y.z' --subject 'Été' --body-file "$work/body.txt" --attach "$work/rapport.pdf")
  check "queued" 0 $?
  check "one item" 1 "$(ls "$(dirname "$path")"/*.mail | wc -l)"
  check "pack and html beside it" "yes yes" "$([ -f "${path%.mail}.pack" ] && echo yes) $([ -f "${path%.mail}.html" ] && echo yes)"
  check "recipients normalised" "To: a@b.c, x@y.z" "$(grep -a '^To:' "$path" | tr -d '\r')"
  check "ends with a dot line" "." "$(tail -n 1 "$path" | tr -d '\r')"
  "$cli" compose --to personne --subject s --body-file "$work/body.txt" 2>"$work/err"
  check "no recipient refused" 1 $?
  check "its message" "Un message sans destinataire correct ne peut être envoyé" "$(cat "$work/err")"
  "$cli" compose --to a@b.c --subject s --body-file "$work/body.txt" --attach "$work/absent" 2>"$work/err"
  check "vanished attachment" 1 $?
  check "still one item" 1 "$(ls "$(dirname "$path")"/*.mail | wc -l)"
  "$cli" compose --to a@b.c --body-file "$work/body.txt" 2>/dev/null
  check "usage" 2 $?
  finish
  exit
fi

# send: through the real servers.
. "$PLUMEROC_SERVERS_ENV"
sender=clis$$x$RANDOM
rcpt=clir$$x$RANDOM
"$cli" config set SMTP Serveur localhost >/dev/null
"$cli" config set SMTP Port "$SUBMISSION_PORT" >/dev/null
"$cli" config set SMTP Type 1 >/dev/null
"$cli" config set SMTP Username "$sender" >/dev/null
"$cli" config set SMTP Password "pw-$sender" >/dev/null
"$cli" config set PLUS ssl 1 >/dev/null
"$cli" config set SMTP Email "$sender@$MAIL_DOMAIN" >/dev/null
export SSL_CERT_FILE=$CERT_FILE  # the servers' own certificate as the authority
# A secured attachment too: it must decipher, once received, to the file it was made from.
echo 'clé' | "$cli" secure encrypt --in "$work/rapport.pdf" --out "$work/rapport.pdf.mdf"
"$cli" compose --to "$rcpt@$MAIL_DOMAIN" --subject 'Été à Noël — logo' --body-file "$work/body.html" --html \
  --attach "$work/logo.png" --attach "$work/rapport.pdf" --attach "$work/rapport.pdf.mdf" --send >"$work/out" 2>"$work/err"
check "sent" 0 $?
check "outbox empty" "" "$(ls "$(data)/BOITEENVOI" 2>/dev/null)"
check "sent copy kept" 1 "$(ls "$(data)/ARCHIVE/ENVOYES/"*.pvlx 2>/dev/null | wc -l)"
delivered=""
for _ in $(seq 100); do
  delivered=$(ls "$MAIL_DIR/$rcpt/Maildir/new/"* "$MAIL_DIR/$rcpt/Maildir/cur/"* 2>/dev/null | head -n 1)
  [ -n "$delivered" ] && break
  sleep 0.1
done
check "delivered" yes "$([ -n "$delivered" ] && echo yes)"
result=$(python3 - "$delivered" "$work/logo.png" "$work/rapport.pdf" "$work/received.mdf" <<'PY'
import sys, email, email.policy
msg = email.message_from_binary_file(open(sys.argv[1], 'rb'), policy=email.policy.default)
logo, pdf = open(sys.argv[2], 'rb').read(), open(sys.argv[3], 'rb').read()
out = [str(msg['subject']), str(msg['from'].addresses[0].display_name)]
plain = msg.get_body(('plain',)).get_content()
html = msg.get_body(('html',)).get_content()
out.append(plain.strip())
parts = {p.get_filename(): p for p in msg.iter_attachments()}
cid = parts['logo.png']['Content-ID'].strip('<>')
out.append('cid ok' if 'src="cid:%s"' % cid in html and len(cid) == 10 else 'cid missing: ' + html)
out.append('html ok' if "l'&eacute;t&eacute;" in html.replace('Voil&agrave;', '') else 'html: ' + html)
out.append('logo ok' if parts['logo.png'].get_content() == logo else 'logo differs')
out.append('pdf ok' if parts['rapport.pdf'].get_content() == pdf else 'pdf differs')
out.append(msg.get_body(('html',)).get_content_charset())
open(sys.argv[4], 'wb').write(parts['rapport.pdf.mdf'].get_content())
print('\n'.join(out))
PY
)
echo 'clé' | "$cli" secure decrypt --in "$work/received.mdf" --out "$work/received.pdf"
check "secured attachment deciphers as sent" yes "$(cmp -s "$work/rapport.pdf" "$work/received.pdf" && echo yes)"
check "parsed back" "Été à Noël — logo
Élodie Dupré
Voilà l'été
cid ok
html ok
logo ok
pdf ok
windows-1252" "$result"
finish
