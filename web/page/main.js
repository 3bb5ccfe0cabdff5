// The page's script: its parts, one job a file, each a module that imports what it uses of the
// others and exports what it shares. web/bundle-page.mjs bundles them from here into the one
// script of web/index.html, each part run once, after the parts it imports, in the order of the
// imports below (as a browser runs modules).
import "./fit-stage.js";
import "./full-screen.js";
import "./data-loader.js";
import "./service-worker.js";
import "./game-end.js";
import "./emscripten-module.js";
import "./touch.js";
