# bash completion for monoslate-cli

_monoslate_cli()
{
    local cur prev words cword split
    # -s: "--dither=flo" completes its value like "--dither flo".
    _init_completion -s || return

    local command="" i
    for ((i = 1; i < cword; i++)); do
        case "${words[i]}" in
            convert | render | targets) command="${words[i]}"; break ;;
            --) break ;;
        esac
    done

    case "$prev" in
        --dither)
            COMPREPLY=($(compgen -W 'none floyd-steinberg atkinson jarvis-judice-ninke stucki burkes sierra
                sierra-lite bayer2 bayer4 bayer8 blue-noise dbs' -- "$cur"))
            return ;;
        --serpentine) COMPREPLY=($(compgen -W 'on off' -- "$cur")); return ;;
        --gamma) COMPREPLY=($(compgen -W 'perceptual linear srgb' -- "$cur")); return ;;
        --background) COMPREPLY=($(compgen -W 'black white' -- "$cur")); return ;;
        --type) COMPREPLY=($(compgen -W "uint8_t 'unsigned char'" -- "$cur")); return ;;
        --size) COMPREPLY=($(compgen -W '360x240 200x200 250x122 296x128 400x300 648x480 800x480 128x64 128x32'
                -- "$cur")); return ;;
        --layout) COMPREPLY=($(compgen -W 'default gfx xbm pages' -- "$cur")); return ;;
        --target) COMPREPLY=($(compgen -W 'monoslate adafruit-gfx adafruit-gfx-xbitmap u8g2-xbm u8g2-bitmap
                u8g2-buffer ssd1306-buffer gxepd2 gxepd2-image waveshare micropython embedded-graphics lvgl8 lvgl9
                lvgl8-bin lvgl9-bin raw bmp' -- "$cur")); return ;;
        --display) COMPREPLY=($(compgen -W 'epaper oled' -- "$cur")); return ;;
        --scan) COMPREPLY=($(compgen -W 'rows columns pages' -- "$cur")); return ;;
        --start) COMPREPLY=($(compgen -W 'top-left top-right bottom-left bottom-right' -- "$cur")); return ;;
        --bit-order) COMPREPLY=($(compgen -W 'msb lsb' -- "$cur")); return ;;
        --padding) COMPREPLY=($(compgen -W 'padded packed' -- "$cur")); return ;;
        --white-bit) COMPREPLY=($(compgen -W '1 0' -- "$cur")); return ;;
        --rotate) COMPREPLY=($(compgen -W '0 90 180 270' -- "$cur")); return ;;
        --flip) COMPREPLY=($(compgen -W 'none horizontal vertical both' -- "$cur")); return ;;
        --depth | --planes) COMPREPLY=($(compgen -W '1 2' -- "$cur")); return ;;
        --colours) COMPREPLY=($(compgen -W 'bw bwr bwy' -- "$cur")); return ;;
        --accent-bit) COMPREPLY=($(compgen -W '1 0' -- "$cur")); return ;;
        --accent) COMPREPLY=($(compgen -W '0xC81E1E 0xE6C800' -- "$cur")); return ;;
        --align) COMPREPLY=($(compgen -W '1 2 4 8 16 32 64' -- "$cur")); return ;;
        --threshold | --zoom | --brightness | --contrast | --name | --section) return ;;
        --preview) _filedir png; return ;;
        --declarations) _filedir '@(h|hpp|hh)'; return ;;
        -o | --output)
            [[ $command == render ]] && _filedir png || _filedir
            return ;;
    esac
    $split && return

    # After "--" only pictures follow.
    local ended=0
    for ((i = 1; i < cword; i++)); do
        [[ ${words[i]} == -- ]] && ended=1
    done

    case "$command" in
        "")
            COMPREPLY=($(compgen -W 'convert render targets --help --version' -- "$cur")) ;;
        targets)
            COMPREPLY=($(compgen -W '--help' -- "$cur")) ;;
        convert)
            if [[ $cur == -* && $ended == 0 ]]; then
                COMPREPLY=($(compgen -W '--threshold= --auto-threshold --zoom= --center --centre --background=
                    --dither= --serpentine= --gamma= --brightness= --contrast= --invert --name= --header --const
                    --declarations= --picture-sizes --type= --progmem --section= --align= --frames= --jobs= -j --log --preview=
                    --size= --target= --display= --layout= --scan= --start= --bit-order= --padding= --white-bit=
                    --rotate= --flip= --depth= --planes= --colours= --accent= --accent-bit= --output= -o --help -h' \
                    -- "$cur"))
                [[ ${COMPREPLY-} == *= ]] && compopt -o nospace
            else
                _filedir '@(jpg|jpeg|jpe|png|webp|gif|bmp|dib|tif|tiff|heic|heif|avif|svg|pbm|pgm|ppm|pnm|JPG|JPEG|JPE|PNG|WEBP|GIF|BMP|DIB|TIF|TIFF|HEIC|HEIF|AVIF|SVG|PBM|PGM|PPM|PNM)'
            fi ;;
        render)
            if [[ $cur == -* && $ended == 0 ]]; then
                COMPREPLY=($(compgen -W '--size= --target= --display= --layout= --scan= --start= --bit-order=
                    --padding= --white-bit= --depth= --planes= --colours= --accent= --accent-bit= --frame= --lenient
                    --output= -o --help -h' -- "$cur"))
                [[ ${COMPREPLY-} == *= ]] && compopt -o nospace
            else
                _filedir
            fi ;;
    esac
} && complete -F _monoslate_cli monoslate-cli
