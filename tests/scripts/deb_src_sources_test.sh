#!/usr/bin/env bash
# The source entries made from an apt configuration: every binary entry in either form
# becomes a source entry with its address, suites, components and key; nothing else does.
set -euo pipefail
source "$(dirname "$0")/../../scripts/deb-src-sources.sh"
etc=$(mktemp -d)
trap 'rm -rf "$etc"' EXIT
mkdir "$etc/sources.list.d"
cat > "$etc/sources.list" <<'LIST'
# a comment
deb [arch=amd64 signed-by=/usr/share/keyrings/one.gpg] http://one.example/debian bookworm main contrib
deb-src http://two.example/debian bookworm main
deb http://three.example/debian bookworm-updates main
LIST
cat > "$etc/sources.list.d/four.sources" <<'SOURCES'
Types: deb
# a comment
URIs: http://four.example/debian
Suites: bookworm bookworm-security
Components: main
Signed-By: /usr/share/keyrings/four.gpg

Types: deb
URIs: http://five.example/debian
Suites: bookworm
Components: main
Enabled: no
SOURCES
cat > "$etc/sources.list.d/six.sources.disabled" <<'SOURCES'
Types: deb
URIs: http://six.example/debian
Suites: bookworm
Components: main
SOURCES
expected='Types: deb-src
URIs: http://one.example/debian
Suites: bookworm
Components: main contrib
Architectures: amd64
Signed-By: /usr/share/keyrings/one.gpg

Types: deb-src
URIs: http://three.example/debian
Suites: bookworm-updates
Components: main

Types: deb-src
URIs: http://four.example/debian
Suites: bookworm bookworm-security
Components: main
Signed-By: /usr/share/keyrings/four.gpg'
actual=$(deb_src_sources "$etc")
if [[ $actual != "$expected" ]]; then
    diff <(echo "$expected") <(echo "$actual") || true
    exit 1
fi
echo "ok: the source entries follow the binary ones"
