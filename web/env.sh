# Sourced by the web build scripts: the environment Debian's emscripten needs on this node.
# Node 20 breaks emscripten 3.1.6's JavaScript tools in two ways: its built-in fetch makes the
# generated loader take the wrong path when run by node, and Debian's acorn lives outside node's
# default search path.
export NODE_OPTIONS="--no-experimental-fetch${NODE_OPTIONS:+ $NODE_OPTIONS}"
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
