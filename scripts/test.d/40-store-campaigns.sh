#!/usr/bin/env bash
# A few seconds of the preference store's campaigns: the kill-during-save soak, with the
# probe that saves every kind on every frame and with autoplay alone, and the corruption
# sweep. By hand they run for as long as asked, for example:
#   python3 scripts/kill-soak.py --game build-dev/src/app/crystal-guard 1000 7 --probe
#   python3 scripts/corruption-sweep.py --game build-dev/src/app/crystal-guard 2000 7
# Env (from scripts/test.sh): GAME, RUN_DIR; CAMPAIGN_SEED picks other kill moments and damage.
set -euo pipefail
: "${GAME:?GAME must name the crystal-guard executable}"
: "${RUN_DIR:?RUN_DIR must name a scratch folder}"
cd "$(dirname "$0")/../.."
SEED=${CAMPAIGN_SEED:-1}
python3 scripts/kill-soak.py --game "$GAME" 8 "$SEED" --probe --max-delay 1.5 --folder "$RUN_DIR/soak-probe"
python3 scripts/kill-soak.py --game "$GAME" 4 "$SEED" --max-delay 3 --folder "$RUN_DIR/soak-autoplay"
python3 scripts/corruption-sweep.py --game "$GAME" 24 "$SEED" --folder "$RUN_DIR/sweep"
