#!/usr/bin/env bash
# Reads the built LV2 bundle with Debian's lilv-utils, as lilv hosts read it: lv2ls must list the
# instrument's URI, and lv2info must describe it (name, vendor, version, MIDI in, stereo out, the
# editor, the parameters' names and the species' labels, accents intact). Any warning or error
# lilv prints fails the check.
set -euo pipefail
bundle=$1 uri=$2
folder=$(dirname "$bundle")
err=$(mktemp) && trap 'rm -f "$err"' EXIT
export LV2_PATH=$folder

listed=$(lv2ls 2>"$err")
if [ -s "$err" ]; then echo "lv2ls warned:"; cat "$err"; exit 1; fi
[ "$listed" = "$uri" ] || { echo "lv2ls listed: $listed"; exit 1; }

info=$(lv2info "$uri" 2>"$err")
if [ -s "$err" ]; then echo "lv2info warned:"; cat "$err"; exit 1; fi
fail=0
for expected in \
    "Name:              Zorvel Birds" \
    "Author:            Plovek Company" \
    "http://lv2plug.in/ns/extensions/ui#X11UI" \
    "Symbol:      audio_out_1" \
    "Symbol:      audio_out_2"; do
    grep -qF -- "$expected" <<<"$info" || { echo "lv2info does not say: $expected"; fail=1; }
done
grep -q "Symbol:      audio_out_3\|lv2core#InputPort.*AudioPort\|AudioPort.*InputPort" <<<"$info" \
    && { echo "an audio port beyond the stereo output"; fail=1; }

# The description itself, as lilv parsed it: version, parameters and the species' labels.
ttl="$bundle/dsp.ttl"
for expected in 'a lv2:InstrumentPlugin' 'atom:supports' 'midi:MidiEvent' 'lv2:minorVersion 2' 'lv2:microVersion 3' 'rdfs:label "Carácter"' 'rdfs:label "Liberación"' \
    'rdfs:label "Tucán grande"' 'rdfs:label "Ñandú"'; do
    grep -qF -- "$expected" "$ttl" || { echo "dsp.ttl does not say: $expected"; fail=1; }
done
# The toucan, the default species, is choice 3 of 0 to 64, and its scale point says so.
grep -A1 -F 'rdfs:label "Tucán grande"' "$ttl" | grep -qF 'rdf:value 3 ;' \
    || { echo "the toucan's scale point is not at the default, 3"; fail=1; }
grep -qF 'lv2:default 3 ;' "$ttl" || { echo "the species' default is not 3"; fail=1; }

# Every parameter is a control input port named by its identifier (hosts save sessions by the symbol),
# and none is listed as a writable property as well (a host would show a second, value-less copy).
for id in species gain tone drive echo space vowel voice glide vibrato time feedback attack release; do
    grep -qF "Symbol:      $id" <<<"$info" || { echo "no control port with the symbol $id"; fail=1; }
done
grep -qF 'patch:writable' "$ttl" && { echo "the parameters are listed as writable properties too"; fail=1; }
exit $fail
