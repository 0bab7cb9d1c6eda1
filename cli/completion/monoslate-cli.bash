# bash completion for monoslate-cli

_monoslate_cli()
{
    local cur prev words cword
    _init_completion || return

    local command="" i
    for ((i = 1; i < cword; i++)); do
        case "${words[i]}" in
            convert | render) command="${words[i]}"; break ;;
        esac
    done

    case "$prev" in
        --dither)
            COMPREPLY=($(compgen -W 'none floyd-steinberg atkinson jarvis-judice-ninke stucki burkes sierra
                sierra-lite bayer2 bayer4 bayer8 blue-noise' -- "$cur"))
            return ;;
        --serpentine) COMPREPLY=($(compgen -W 'on off' -- "$cur")); return ;;
        --gamma) COMPREPLY=($(compgen -W 'perceptual linear srgb' -- "$cur")); return ;;
        --background) COMPREPLY=($(compgen -W 'black white' -- "$cur")); return ;;
        --threshold | --zoom | --brightness | --contrast | --name) return ;;
        --preview) _filedir png; return ;;
        -o | --output)
            [[ $command == render ]] && _filedir png || _filedir
            return ;;
    esac

    case "$command" in
        "")
            COMPREPLY=($(compgen -W 'convert render --help --version' -- "$cur")) ;;
        convert)
            if [[ $cur == -* ]]; then
                COMPREPLY=($(compgen -W '--threshold --auto-threshold --zoom --center --centre --background
                    --dither --serpentine --gamma --brightness --contrast --invert --name --header --const
                    --log --preview --output -o --help' -- "$cur"))
            else
                _filedir '@(jpg|jpeg|jpe|png|JPG|JPEG|JPE|PNG)'
            fi ;;
        render)
            if [[ $cur == -* ]]; then
                COMPREPLY=($(compgen -W '--output -o --help' -- "$cur"))
            else
                _filedir
            fi ;;
    esac
} && complete -F _monoslate_cli monoslate-cli
