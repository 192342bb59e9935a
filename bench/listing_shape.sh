#!/usr/bin/env bash
# Counts what makes a file of generated listings look like a directory: the
# distinct first words of the names (the surnames, mostly), street names,
# streets with their type, streets in their city and state, and places
# (cities, and cities with their state), as one line of "key=value" pairs.
#
# usage: bench/listing_shape.sh LISTINGS.csv
set -euo pipefail

csv=${1:?listings CSV}
# Only the name may be quoted (it may hold a comma); every other field is
# plain, so the line splits at commas once the name is taken off.
awk '
NR == 1 { next }
{
    if (substr($0, 1, 1) == "\"") {
        match($0, /^"([^"]|"")*",/)
        name = substr($0, 2, RLENGTH - 3)
        rest = substr($0, RLENGTH + 1)
    } else {
        i = index($0, ",")
        name = substr($0, 1, i - 1)
        rest = substr($0, i + 1)
    }
    split(rest, f, ",")
    blank = index(name, " ")
    words[blank ? substr(name, 1, blank - 1) : name] = 1
    streets[f[2]] = 1
    typed[f[2] " " f[3]] = 1
    cities[f[5]] = 1
    places[f[5] "," f[6]] = 1
    placed[f[5] "," f[6] "," f[2] " " f[3]] = 1
}
END {
    for (k in words) w++
    for (k in streets) s++
    for (k in typed) t++
    for (k in cities) c++
    for (k in places) p++
    for (k in placed) q++
    printf "first_words=%d street_names=%d streets_with_type=%d streets_in_their_place=%d cities=%d cities_with_state=%d\n", w, s, t, q, c, p
}' "$csv"
