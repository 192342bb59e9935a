# bash completion for vorlaxen, vorlaxen-find, vorlaxen-mkdb and
# vorlaxen-gen. Every option each one takes is listed here (a test compares
# the lists with each program's --help); --db and --dump offer database
# catalog files (*.zkt) and folders.

# Catalog files and folders that begin with the word typed.
_vorlaxen_catalogs() {
    local IFS=$'\n'
    compopt -o filenames 2>/dev/null
    COMPREPLY=($(compgen -d -- "$1") $(compgen -f -X '!*.[zZ][kK][tT]' -- "$1"))
}

_vorlaxen() {
    local cur prev
    cur=${COMP_WORDS[COMP_CWORD]}
    prev=${COMP_CWORD:+${COMP_WORDS[COMP_CWORD - 1]}}
    # --opt=VALUE: complete VALUE as if it were the next word.
    if [[ $cur == --*=* ]]; then
        prev=${cur%%=*}
        cur=${cur#*=}
    fi
    COMPREPLY=()

    local options='' values=''
    case ${COMP_WORDS[0]##*/} in
        vorlaxen)
            options='--password -p --db -d --no-opening --no-mouse --help -h --version -V'
            case $prev in
                --password | -p) return ;;
                --db | -d) _vorlaxen_catalogs "$cur"; return ;;
            esac
            ;;
        vorlaxen-find)
            options='--db -d --title -t --name -n --sounds-like --city --state --address --zip --phone --sic --limit
                     --browse --from --format -f --count -c --max -m --threads --dump --help -h --version -V'
            case $prev in
                --db | -d | --dump) _vorlaxen_catalogs "$cur"; return ;;
                --format | -f) values='delimited galley label card fixed csv json' ;;
                --limit) values='all business residential' ;;
                --browse) values='street phone name' ;;
                --title | -t | --name | -n | --sounds-like | --city | --state | --address | --zip | --phone | --sic | --from | \
                    --max | -m | --threads) return ;;
            esac
            ;;
        vorlaxen-mkdb)
            options='--format -f --title -t --skip-bad --no-sound-index --columns --delimiter --encoding --report --memory
                     --quiet -q --block-size --blocks-per-chunk --directory-entry-size --nibble --byte-coding
                     --help -h --version -V'
            case $prev in
                --format | -f) values='1 2 3' ;;
                --delimiter) values='tab' ;;  # , ; and | need quoting: typed by hand
                --encoding) values='utf8 latin1 cp1252' ;;
                --report) compopt -o filenames 2>/dev/null; COMPREPLY=($(compgen -f -- "$cur")); return ;;
                --columns) return ;;
                --memory) values='64M 256M 1G' ;;
                --title | -t | --block-size | --blocks-per-chunk | --directory-entry-size) return ;;
            esac
            ;;
        vorlaxen-gen)
            options='--count -c --seed -s --format -f --vocabulary --help -h --version -V'
            case $prev in
                --format | -f) values='1 2 3' ;;
                --vocabulary) values='census small' ;;
                --count | -c | --seed | -s) return ;;
            esac
            ;;
    esac

    if [[ -n $values ]]; then
        COMPREPLY=($(compgen -W "$values" -- "$cur"))
    elif [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W "$options" -- "$cur"))
    else
        # Operands: the input CSV and the output base of vorlaxen-mkdb.
        compopt -o filenames 2>/dev/null
        COMPREPLY=($(compgen -f -- "$cur"))
    fi
}

complete -F _vorlaxen vorlaxen vorlaxen-find vorlaxen-mkdb vorlaxen-gen
