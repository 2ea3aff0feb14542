# Sourced by the scripts that run a compositor for one test: sets as_user to the
# command prefix that runs a program as the session's user. Compositors refuse
# to run as root; as root (CI), the session runs as an ordinary user made for the
# tests, who is given the work folder's home and runtime folders.
# Needs: work (the folder holding home/ and runtime/).
test_user=hanepo-test
as_user=()
if [ "$(id -u)" -eq 0 ]; then
  if ! id "$test_user" >/dev/null 2>&1; then
    useradd --system --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin "$test_user"
  fi
  chown -R "$test_user:" "$work/home" "$work/runtime"
  # Xwayland, as the test user, makes its X socket there; a fresh machine may not have it yet.
  [ -d /tmp/.X11-unix ] || install -d -m 1777 /tmp/.X11-unix
  as_user=(runuser -u "$test_user" --)
fi
chmod 0700 "$work/runtime"
