#!/usr/bin/env bash
# Installs the browser checks' npm packages, as the lock file pins them, into
# a folder of the build, unless they are there already.
#   install_modules.sh SOURCE_FOLDER PREFIX
# The checks need them: a registry that cannot be reached or trusted fails the
# install, and with it the checks, saying why.
set -uo pipefail
source=$1 prefix=$2
mkdir -p "$prefix"
cp "$source/package.json" "$source/package-lock.json" "$prefix/"
installed=true
for package in playwright-core axe-core; do
  [ -f "$prefix/node_modules/$package/package.json" ] || installed=false
done
$installed && exit 0
if ! output=$(npm ci --no-audit --no-fund --prefix "$prefix" 2>&1); then
  echo "$output" >&2
  echo "the browser checks' npm packages could not be installed" >&2
  exit 1
fi
