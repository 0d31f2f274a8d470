#!/usr/bin/env bash
# The browser test: the page built by tools/build-web, served from 127.0.0.1 and driven in
# headless Chromium. Exits 77 (skipped) when the page, node or Chromium is missing.
# Arguments: WEB_DIR SNUGCHAT_BINARY SCENE_BINARY SOURCE_DIR
set -euo pipefail
web_dir="$1"
chromium="${SNUGCHAT_CHROMIUM:-$(command -v chromium || true)}"
if [ ! -f "$web_dir/index.html" ]; then
  echo "skipped: no page in $web_dir (build it with: tools/build-web $web_dir)"
  exit 77
fi
if ! command -v node >/dev/null || [ -z "$chromium" ]; then
  echo "skipped: the browser test needs node and chromium (SNUGCHAT_WEB=1 tools/install-deps)"
  exit 77
fi
exec node "$(dirname "$0")/page_test.js" "$@" "$chromium"
