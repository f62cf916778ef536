#!/usr/bin/env bash
# plumeroc-cli accounts add --oauth2 against the fake authorization server, this test playing the
# browser: the account added with the provider's servers, the refresh token in a file of the user
# alone and nowhere else; a refusal, an unknown provider and a missing client id told plainly.
set -euo pipefail
cli=$1
server=$2
# shellcheck source=oauth_provider.sh
. "$(dirname "$0")/oauth_provider.sh"
start_provider ""
write_providers imap.essai.example:993:SSL pop.essai.example:995:SSL smtp.essai.example:587:STARTTLS

"$cli" accounts add --oauth2 Essai --user jeanne@essai.example --smtp --name Jeanne >"$work/out" 2>"$work/err" &
add=$!
browse
wait $add || fail "accounts add --oauth2: $(cat "$work/err")"
grep -q "^Compte ajouté : jeanne@essai.example (Essai)$" "$work/out" || fail "added: $(cat "$work/out")"
[ "$("$cli" accounts list)" = "$(printf 'imap.essai.example\t993\tjeanne@essai.example\t\tNon\tJeanne\tIMAP\tOui\tOui')" ] \
  || fail "account: $("$cli" accounts list)"
grep -qi '^OAuth2=Essai' "$dir/conf.ini" || fail "SMTP provider"
grep -qi '^serveur=smtp.essai.example' "$dir/conf.ini" || fail "SMTP server"
tokens=$dir/oauth2-jetons.dat
[ "$(stat -c %a "$tokens")" = 600 ] || fail "token file mode $(stat -c %a "$tokens")"
refresh=$(cut -f3 "$tokens")
[[ $refresh == rt-* ]] || fail "refresh token kept: $(cat "$tokens")"
access=$(python3 -c 'import sys, urllib.request; print(urllib.request.urlopen(sys.argv[1]).read().decode().split()[0])' \
  "$base/admin/issued")
# The tokens are in that file only: not in the settings, the log, nor anything printed.
for secret in "$refresh" "$access"; do
  found=$(grep -rlF -- "$secret" "$PLUMEROC_HOME" "$work/out" "$work/err" | grep -v "/oauth2-jetons.dat$" || true)
  [ -z "$found" ] || fail "a token is in $found"
done

# A refusal in the browser, a provider that does not exist, one without a client id.
"$cli" accounts add --oauth2 Essai --user paul@essai.example >"$work/out" 2>"$work/err" &
add=$!
browse deny
status=0; wait $add || status=$?
[ $status = 1 ] || fail "refused sign-in: exit $status"
grep -q "Le fournisseur a refusé l'autorisation : accès refusé par l'utilisateur" "$work/err" || fail "refusal: $(cat "$work/err")"
status=0; "$cli" accounts add --oauth2 Nul --user paul@essai.example >"$work/out" 2>"$work/err" || status=$?
[ $status = 1 ] && grep -q "^Fournisseur OAuth2 inconnu : Nul$" "$work/err" || fail "unknown provider: $(cat "$work/err")"
status=0; "$cli" accounts add --oauth2 Google --user paul@gmail.com >"$work/out" 2>"$work/err" || status=$?
[ $status = 1 ] && grep -q "Aucun identifiant client (ClientId)" "$work/err" || fail "no client id: $(cat "$work/err")"
[ "$("$cli" accounts list | wc -l)" = 1 ] || fail "only the signed-in account"
echo "oauth_cli: ok"
