// The static server (web/serve.mjs) against a small site of its own: every type, the
// precompressed copies chosen by Accept-Encoding (with Content-Encoding and Vary), revalidation,
// and no way out of the site's folder (dot segments, encoded ones, a symbolic link, a NUL,
// a malformed escape), nor any method but GET and HEAD.
import { mkdirSync, mkdtempSync, rmSync, symlinkSync, writeFileSync } from "node:fs";
import { request } from "node:http";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { fileURLToPath } from "node:url";

const { serveSite } = await import(join(fileURLToPath(new URL(".", import.meta.url)), "../../web/serve.mjs"));

const root = mkdtempSync(join(tmpdir(), "frontline-serve-"));
const site = join(root, "site");
mkdirSync(join(site, "data"), { recursive: true });
writeFileSync(join(root, "secret.txt"), "outside the site\n");
const FILES = {
  "index.html": "<!doctype html>", "frontline.js": "js", "frontline.wasm": "wasm", "sw.js": "worker",
  "manifest.webmanifest": "{}", "icons.svg": "<svg/>", "data/a.png": "png", "data/b.jpg": "jpg",
  "data/c.ttf": "ttf", "data/d.ogg": "ogg",
};
for (const [name, body] of Object.entries(FILES)) writeFileSync(join(site, name), body);
writeFileSync(join(site, "frontline.wasm.br"), "wasm-br");
writeFileSync(join(site, "frontline.wasm.gz"), "wasm-gz");
writeFileSync(join(site, "frontline.js.gz"), "js-gz");
symlinkSync(join(root, "secret.txt"), join(site, "link.txt"));

const { server, url } = await serveSite(site, 0);
const base = new URL(url);

function get(path, { method = "GET", headers = {} } = {}) {
  return new Promise((done, failed) => {
    const req = request({ host: base.hostname, port: base.port, path, method, headers }, res => {
      let body = "";
      res.on("data", chunk => { body += chunk; });
      res.on("end", () => done({ status: res.statusCode, headers: res.headers, body }));
    });
    req.on("error", failed);
    req.end();
  });
}

const failures = [];
let checks = 0;
function expect(what, actual, wanted) {
  checks++;
  if (actual !== wanted) failures.push(`${what}: got ${JSON.stringify(actual)}, wanted ${JSON.stringify(wanted)}`);
}

try {
  // path, Content-Type
  const TYPES = [
    ["/", "text/html; charset=utf-8"], ["/frontline.js", "text/javascript; charset=utf-8"],
    ["/frontline.wasm", "application/wasm"], ["/sw.js", "text/javascript; charset=utf-8"],
    ["/manifest.webmanifest", "application/manifest+json"], ["/icons.svg", "image/svg+xml"],
    ["/data/a.png", "image/png"], ["/data/b.jpg", "image/jpeg"], ["/data/c.ttf", "font/ttf"], ["/data/d.ogg", "audio/ogg"],
  ];
  for (const [path, type] of TYPES) expect(`type of ${path}`, (await get(path)).headers["content-type"], type);

  // path, Accept-Encoding, body sent, Content-Encoding, Vary
  const ENCODINGS = [
    ["/frontline.wasm", "gzip, deflate, br", "wasm-br", "br", "Accept-Encoding"],
    ["/frontline.wasm", "gzip", "wasm-gz", "gzip", "Accept-Encoding"],
    ["/frontline.wasm", "br;q=0, gzip;q=0.5", "wasm-gz", "gzip", "Accept-Encoding"],
    ["/frontline.wasm", "identity", "wasm", undefined, "Accept-Encoding"],
    ["/frontline.wasm", "", "wasm", undefined, "Accept-Encoding"],
    ["/frontline.wasm", "*", "wasm-br", "br", "Accept-Encoding"],
    ["/frontline.js", "br, gzip", "js-gz", "gzip", "Accept-Encoding"],
    ["/data/a.png", "br, gzip", "png", undefined, undefined],
  ];
  for (const [path, accept, body, encoding, vary] of ENCODINGS) {
    const r = await get(path, { headers: { "accept-encoding": accept } });
    const what = `${path} with Accept-Encoding "${accept}"`;
    expect(`${what}: body`, r.body, body);
    expect(`${what}: Content-Encoding`, r.headers["content-encoding"], encoding);
    expect(`${what}: Vary`, r.headers.vary, vary);
  }
  const wasm = await get("/frontline.wasm", { headers: { "accept-encoding": "br" } });
  expect("br copy keeps the wasm type", wasm.headers["content-type"], "application/wasm");
  const again = await get("/frontline.wasm", { headers: { "accept-encoding": "br", "if-none-match": wasm.headers.etag } });
  expect("revalidation with the ETag", again.status, 304);
  const otherEncoding = await get("/frontline.wasm", { headers: { "accept-encoding": "gzip", "if-none-match": wasm.headers.etag } });
  expect("the br copy's ETag does not validate the gzip copy", otherEncoding.status, 200);

  // path, status: nothing outside the site, nothing that is not a file
  const OUTSIDE = [
    ["/../secret.txt", 404], ["/%2e%2e/secret.txt", 404], ["/data/..%2f..%2fsecret.txt", 404],
    ["/link.txt", 404], ["/data/a.png%00.html", 404], ["/%E0%A4%A", 404], ["/data", 404], ["/data/", 404],
    ["/nothing.html", 404], ["/data/../index.html", 200],
  ];
  for (const [path, status] of OUTSIDE) {
    const r = await get(path);
    expect(`status of ${path}`, r.status, status);
    if (r.body.includes("outside the site")) failures.push(`${path} served a file outside the site`);
  }
  for (const method of ["POST", "PUT", "DELETE"]) expect(`${method} refused`, (await get("/", { method })).status, 405);
  expect("HEAD has no body", (await get("/frontline.js", { method: "HEAD" })).body, "");
} finally {
  server.close();
  rmSync(root, { recursive: true, force: true });
}

if (failures.length) {
  console.error(`web serve: FAILED:\n  ${failures.join("\n  ")}`);
  process.exit(1);
}
console.log(`web serve: passed (${checks} checks)`);
