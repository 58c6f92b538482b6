#!/usr/bin/env bash
# The web build, played in a browser: scripts/web.sh builds it (the libraries it compiles
# from Debian's source packages stay in its cache folder, CG_WEB_CACHE, so later runs only
# build the game), then web/smoke.py loads the page in headless Chromium at a phone's size:
# an autoplay run of level 1 with its report on the console, a screenshot, and a second
# load that finds the progress the first one saved. On by default; CG_WEB=0 skips it.
# Env (from scripts/test.sh): RUN_DIR.
set -euo pipefail
cd "$(dirname "$0")/../.."
if [ "${CG_WEB:-1}" = 0 ]; then
  echo "web: skipped (CG_WEB=0)"
  exit 0
fi
: "${RUN_DIR:?RUN_DIR must name a scratch folder}"
BUILD=${CG_WEB_BUILD:-$(pwd)/build-web}
CG_WEB_BUILD="$BUILD" bash scripts/web.sh
python3 web/smoke.py "$BUILD/site" "$RUN_DIR/web"
