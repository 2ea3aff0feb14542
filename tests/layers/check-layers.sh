#!/bin/sh
# Which folder may include which: the application shell sits on top, so nothing
# below it includes app/; the X11 and Wayland backends share only platform/'s
# neutral headers, except where the Wayland one looks at the Xwayland side of a
# copy through the X11 one.
set -u
source_dir=$1
cd "$source_dir" || exit 2
status=0

below_app=$(grep -rn '#include "app/' store capture paste keys panel settings icon selfcheck platform)
if [ -n "$below_app" ]; then
    echo "below app/, yet including app/:"
    echo "$below_app"
    status=1
fi

xwayland_side='platform/x11/(PinnedSelection|XwaylandClipboard)\.h'
wayland_into_x11=$(grep -rnE '#include "platform/x11/' platform/wayland | grep -vE "#include \"$xwayland_side\"")
x11_into_wayland=$(grep -rn '#include "platform/wayland/' platform/x11)
if [ -n "$wayland_into_x11$x11_into_wayland" ]; then
    echo "one backend including the other's headers:"
    printf '%s\n%s\n' "$wayland_into_x11" "$x11_into_wayland"
    status=1
fi
exit $status
