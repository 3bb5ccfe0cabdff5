// A static file server for the built site, on the loopback interface only: what
// `scripts/web serve` runs, and what the browser tests start for each page they load.
//
//   node web/serve.mjs SITE_DIR [PORT]     serves SITE_DIR and prints the address (PORT 0 or
//                                          none: a free port)
//
// It serves what any static host that knows precompressed files serves: a file's Brotli (.br) or
// gzip (.gz) copy from beside it when the browser accepts that encoding, with Content-Encoding
// and Vary: Accept-Encoding; the right type for every file (the .wasm file must be
// application/wasm for the browser to compile it while it downloads; the manifest
// application/manifest+json; the service worker a JavaScript type); an ETag, so that a browser
// that has a file revalidates it for a few bytes (Cache-Control: no-cache: a new build shows at
// once). Only files inside SITE_DIR are served: a request's path is decoded, must not hold a NUL,
// and must stay inside the folder once dot segments and symbolic links are resolved.
//
// For the browser tests, serveSite also takes a script to put at the top of the page that a
// navigation gets (for a browser that cannot run one before the page's own), and can answer a
// file the ways a bad network does: late, never, cut off midway, or a few kilobytes a second.
import { createServer } from "node:http";
import { createReadStream, readFileSync, realpathSync, statSync } from "node:fs";
import { extname, join, resolve, sep } from "node:path";
import { pathToFileURL } from "node:url";

const TYPES = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".mjs": "text/javascript; charset=utf-8",
  ".json": "application/json",
  ".webmanifest": "application/manifest+json",
  ".wasm": "application/wasm",
  ".css": "text/css; charset=utf-8",
  ".txt": "text/plain; charset=utf-8",
  ".svg": "image/svg+xml",
  ".png": "image/png",
  ".jpg": "image/jpeg",
  ".ico": "image/x-icon",
  ".ttf": "font/ttf",
  ".ogg": "audio/ogg",
};

// The encodings of a file's copies beside it, in the order the server prefers them.
const ENCODINGS = [["br", ".br"], ["gzip", ".gz"]];

// The encodings an Accept-Encoding header allows (q > 0), "*" standing for any not named.
export function acceptedEncodings(header) {
  const accepted = new Map();
  for (const part of String(header ?? "").split(",")) {
    const [name, ...params] = part.trim().toLowerCase().split(";").map(s => s.trim());
    if (!name) continue;
    const q = params.find(p => p.startsWith("q="));
    accepted.set(name, q ? Number.parseFloat(q.slice(2)) : 1);
  }
  return encoding => {
    const q = accepted.has(encoding) ? accepted.get(encoding) : accepted.get("*");
    return q !== undefined && q > 0;
  };
}

function fileSize(path) {
  try {
    const st = statSync(path);
    return st.isFile() ? st : null;
  } catch {
    return null;
  }
}

// The file of the site that URL_PATH names, or null: never anything outside ROOT (a real path).
export function siteFile(root, urlPath) {
  let path;
  try {
    path = decodeURIComponent(urlPath);
  } catch {
    return null;
  }
  if (path.includes("\0") || !path.startsWith("/")) return null;
  if (path.endsWith("/")) path += "index.html";
  const file = resolve(root, "." + path);
  if (file !== root && !file.startsWith(root + sep)) return null;
  let real;
  try {
    real = realpathSync(file);
  } catch {
    return null;
  }
  if (!real.startsWith(root + sep) || !fileSize(real)) return null;
  return real;
}

// Whether REQ is a browser's navigation to a page (a service worker's fetch of the same page is
// not): by its Sec-Fetch-Mode, or where a browser sends none, by what it accepts.
function isNavigation(req) {
  const mode = req.headers["sec-fetch-mode"];
  return mode ? mode === "navigate" : String(req.headers.accept ?? "").includes("text/html");
}

// Sends the file SENT's bytes as a bad network would, after the headers went out: `cutAfter`
// bytes and then the connection closes; `bytesPerSecond`, in pieces of a kilobyte.
function sendShaped(res, sent, { cutAfter, bytesPerSecond }) {
  const bytes = readFileSync(sent);
  const end = cutAfter === undefined ? bytes.length : Math.min(cutAfter, bytes.length);
  const piece = 1024;
  let at = 0;
  const next = () => {
    if (res.destroyed) return;
    if (at >= end) {
      if (end < bytes.length) res.destroy();
      else res.end();
      return;
    }
    const size = bytesPerSecond ? Math.min(piece, end - at) : end - at;
    res.write(bytes.subarray(at, at + size));
    at += size;
    if (bytesPerSecond) setTimeout(next, 1000 * size / bytesPerSecond);
    else next();
  };
  next();
}

// Starts serving `siteDir` on 127.0.0.1:`port`; resolves to { server, url, requests } once
// listening. `requests` lists every answer: { path, status, encoding, bytes } (bytes of the body).
// For tests:
//   `missing`      site paths to answer with 404 as if the files were not there;
//   `pageScript`   a script put at the top of the page's head when a navigation asks for it (the
//                  page is then sent as is, uncompressed; any other request gets the page as
//                  built);
//   `delivery`     (path, nth) => how to answer the nth request (from 1) of a site path, or null
//                  for the usual way: { hold } a promise the answer waits for before its headers
//                  (one that never settles holds it open for ever), { cutAfter } bytes of the body
//                  before the connection closes, { bytesPerSecond } a slow body; { sent } is
//                  called once the whole answer has been handed to the network.
export function serveSite(siteDir, port = 0, { missing = [], pageScript, delivery } = {}) {
  const root = realpathSync(resolve(siteDir));
  const requests = [];
  const asked = new Map();
  const server = createServer(async (req, res) => {
    const url = new URL(req.url, "http://site");
    const answer = (status, headers, encoding = "identity", bytes = 0) => {
      requests.push({ path: url.pathname, status, encoding, bytes });
      res.writeHead(status, headers);
    };
    if (req.method !== "GET" && req.method !== "HEAD") {
      answer(405, { allow: "GET, HEAD", "content-type": "text/plain" });
      return res.end("method not allowed\n");
    }
    const file = missing.includes(url.pathname) ? null : siteFile(root, url.pathname);
    if (!file) {
      answer(404, { "content-type": "text/plain" });
      return res.end("not found\n");
    }
    asked.set(url.pathname, (asked.get(url.pathname) ?? 0) + 1);
    const shape = delivery?.(url.pathname, asked.get(url.pathname)) ?? null;
    if (shape?.sent) res.once("finish", shape.sent);
    if (shape?.hold) {
      await shape.hold;
      if (res.destroyed) return;
    }
    if (pageScript !== undefined && file.endsWith(`${sep}index.html`) && isNavigation(req)) {
      const page = readFileSync(file, "utf8").replace("<head>", `<head>\n<script>${pageScript}</script>`);
      answer(200, { "content-type": TYPES[".html"], "cache-control": "no-cache" }, "identity", Buffer.byteLength(page));
      return res.end(page);
    }
    const accepts = acceptedEncodings(req.headers["accept-encoding"]);
    let sent = file;
    let encoding = "identity";
    let hasCopies = false;
    for (const [name, suffix] of ENCODINGS) {
      if (!fileSize(file + suffix)) continue;
      hasCopies = true;
      if (encoding === "identity" && accepts(name)) {
        sent = file + suffix;
        encoding = name;
      }
    }
    const st = fileSize(sent);
    const headers = {
      "content-type": TYPES[extname(file)] ?? "application/octet-stream",
      "cache-control": "no-cache",
      etag: `"${st.size.toString(36)}-${Math.floor(st.mtimeMs).toString(36)}-${encoding}"`,
    };
    if (hasCopies) headers.vary = "Accept-Encoding";
    if (encoding !== "identity") headers["content-encoding"] = encoding;
    if (req.headers["if-none-match"] === headers.etag) {
      answer(304, headers, encoding);
      return res.end();
    }
    headers["content-length"] = st.size;
    answer(200, headers, encoding, req.method === "HEAD" ? 0 : st.size);
    if (req.method === "HEAD") return res.end();
    if (shape?.cutAfter !== undefined || shape?.bytesPerSecond) return sendShaped(res, sent, shape);
    createReadStream(sent).pipe(res);
  });
  return new Promise((done, fail) => {
    server.once("error", fail);
    server.listen(port, "127.0.0.1", () => {
      done({ server, requests, url: `http://127.0.0.1:${server.address().port}/` });
    });
  });
}

if (process.argv[1] && import.meta.url === pathToFileURL(process.argv[1]).href) {
  const [siteDir, port] = process.argv.slice(2);
  if (!siteDir) {
    console.error("usage: node web/serve.mjs SITE_DIR [PORT]");
    process.exit(2);
  }
  const { url } = await serveSite(siteDir, Number(port ?? 0));
  console.log(`Frontline is served at ${url} (Ctrl-C stops the server)`);
}
