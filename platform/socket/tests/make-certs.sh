#!/bin/sh
# Makes the test certificates in DIR: two CAs, server certificates for localhost and for
# other.example, a client certificate, and the server key once more under a password.
set -eu
dir=$1
mkdir -p "$dir"
cd "$dir"
rm -f ./*.pem ./*.key ./*.srl ./*.csr ./*.ext
key() { openssl genpkey -algorithm EC -pkeyopt ec_paramgen_curve:P-256 -out "$1" 2>/dev/null; }
ca() {
  key "$1.key"
  openssl req -x509 -new -key "$1.key" -subj "/CN=$2" -days 2 -out "$1.pem" 2>/dev/null
}
leaf() {  # name CN SAN CA
  key "$1.key"
  openssl req -new -key "$1.key" -subj "/CN=$2" -out "$1.csr" 2>/dev/null
  printf 'subjectAltName=%s\nbasicConstraints=CA:FALSE\n' "$3" > "$1.ext"
  openssl x509 -req -in "$1.csr" -CA "$4.pem" -CAkey "$4.key" -CAcreateserial -days 2 -extfile "$1.ext" \
    -out "$1.pem" 2>/dev/null
}
ca ca "Socket Test CA"
ca other_ca "Other Test CA"
leaf server localhost "DNS:localhost,IP:127.0.0.1,IP:::1" ca
leaf other other.example "DNS:other.example" ca
leaf client "socket test client" "DNS:client.example" ca
openssl pkey -in server.key -aes256 -passout pass:secret-pw -out server_enc.key
rm -f ./*.csr ./*.ext ./*.srl
