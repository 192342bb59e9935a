# Rewrites vorlaxen-gen's CSV into the style of a chamber-of-commerce list:
# semicolons, a header of common names, names in mixed case with an
# accent, the address as one text, the postal code with its blank and the
# telephone number as (514) 555-1234.
#
#   awk -f bench/chamber_style.awk listings.csv > chamber.csv
BEGIN {
    FS = ","
    print "Company;Address;City;State;Zip;Telephone"
}
# Fields split at every comma; a quoted field that held commas is joined
# again (its quotes balance once it is whole).
function fields(line,    pieces, n, i, count, piece) {
    n = split(line, pieces, ",")
    count = 0
    for (i = 1; i <= n; i++) {
        piece = pieces[i]
        while (gsub(/"/, "\"", piece) % 2 == 1 && i < n) {
            i++
            piece = piece "," pieces[i]
        }
        gsub(/"/, "", piece)
        field[++count] = piece
    }
    return count
}
NR > 1 {
    fields($0)
    name = tolower(field[1])
    sub(/e/, "\303\251", name)  # the first e as é
    address = field[3]
    if (field[2] != "") address = field[2] " " address
    if (field[4] != "") address = address " " field[4]
    if (field[5] != "") address = address ", " field[5]
    city = field[6]
    sub(/E/, "\303\211", city)  # the first E as É
    zip = field[8]
    if (length(zip) == 6) zip = substr(zip, 1, 3) " " substr(zip, 4)
    phone = "(" field[9] ") " substr(field[10], 1, 3) "-" substr(field[10], 4)
    print name ";" address ";" city ";" field[7] ";" zip ";" phone
}
