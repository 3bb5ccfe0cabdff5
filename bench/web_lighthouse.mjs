// Lighthouse's mobile audit of the site's first visit, as a new player on a phone meets it: the
// performance score, the largest contentful paint and the total blocking time (Lighthouse's
// marks of a good page: LCP at most 2.5 s, TBT at most 200 ms), with Chromium compositing on its
// GPU process (SwiftShader here) and with --disable-gpu.
//
// Its floor is the same page audited in the same run with the game's script (frontline.js) left
// out: what the page itself costs on this machine, Chromium's own work included. The game and
// the floor take turns, run by run, so that both meet the same machine; medians are printed at
// the end.
//
//   (cd bench/lighthouse && npm ci)                  once: Lighthouse at its pinned version
//   node bench/web_lighthouse.mjs [RUNS] [SITE_DIR]  after scripts/web build; RUNS default 3
//
// A benchmark, not a test: the figures depend on this machine's processor, and Lighthouse's
// slowed phone (4x the processor, a slow 4G link, simulated) makes them vary run to run.
import { spawn } from "node:child_process";
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { fileURLToPath } from "node:url";

const root = join(fileURLToPath(new URL(".", import.meta.url)), "..");
const runs = Number(process.argv[2] ?? 3);
const siteDir = process.argv[3] ?? join(root, "build-web/site");
const lighthouse = join(root, "bench/lighthouse/node_modules/.bin/lighthouse");
const chrome = process.env.CHROME_PATH ?? "/usr/bin/chromium";

// The floor: the site with the game's script tag taken out of the page (and out of the
// precompressed copies' way: only the plain page is left, which the server then sends).
const work = mkdtempSync(join(tmpdir(), "frontline-lighthouse-"));
const floorDir = join(work, "floor");
cpSync(siteDir, floorDir, { recursive: true });
const page = readFileSync(join(floorDir, "index.html"), "utf8");
const withoutGame = page.replace(/<script[^>]*\bsrc="frontline\.js"[^>]*><\/script>\s*/, "");
if (withoutGame === page) throw new Error(`no <script src="frontline.js"> in ${siteDir}/index.html`);
writeFileSync(join(floorDir, "index.html"), withoutGame);
rmSync(join(floorDir, "index.html.br"), { force: true });
rmSync(join(floorDir, "index.html.gz"), { force: true });

// One server per site, on a free port of the loopback interface.
function serve(dir) {
  return new Promise((resolvePromise, reject) => {
    const server = spawn(process.execPath, [join(root, "web/serve.mjs"), dir, "0"], { stdio: ["ignore", "pipe", "inherit"] });
    server.stdout.setEncoding("utf8");
    let said = "";
    server.stdout.on("data", chunk => {
      said += chunk;
      const address = said.match(/http:\/\/[^\s]+/);
      if (address) resolvePromise({ server, url: address[0].replace(/\/?$/, "/") });
    });
    server.on("exit", code => reject(new Error(`the server for ${dir} ended (${code})`)));
  });
}

function audit(url, mode) {
  const flags = ["--headless=new", "--no-sandbox", "--no-first-run", "--disable-background-networking",
    "--disable-component-update", "--disable-sync", "--disable-quic"];
  if (mode === "no-gpu") flags.push("--disable-gpu");
  const out = join(work, "report.json");
  return new Promise((resolvePromise, reject) => {
    const run = spawn(lighthouse, [url, "--quiet", "--output=json", `--output-path=${out}`,
      "--only-categories=performance", `--chrome-flags=${flags.join(" ")}`],
      { stdio: ["ignore", "ignore", "inherit"], env: { ...process.env, CHROME_PATH: chrome } });
    run.on("exit", code => {
      if (code !== 0) return reject(new Error(`lighthouse ended with status ${code}`));
      const report = JSON.parse(readFileSync(out, "utf8"));
      if (report.runtimeError) return reject(new Error(`lighthouse: ${report.runtimeError.message}`));
      resolvePromise({
        score: report.categories.performance.score,
        lcp: report.audits["largest-contentful-paint"].numericValue,
        tbt: report.audits["total-blocking-time"].numericValue,
        lcpElement: report.audits["largest-contentful-paint-element"]?.details?.items?.[0]?.items?.[0]?.node?.selector ?? "?",
      });
    });
  });
}

const median = values => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
};
const show = r => `performance ${r.score.toFixed(2)}, LCP ${(r.lcp / 1000).toFixed(2)} s, TBT ${r.tbt.toFixed(0)} ms`;

const sites = { game: await serve(siteDir), floor: await serve(floorDir) };
const results = {};
try {
  for (let run = 1; run <= runs; run++) {
    for (const mode of ["gpu", "no-gpu"]) {
      for (const site of run % 2 ? ["game", "floor"] : ["floor", "game"]) {
        const r = await audit(sites[site].url, mode);
        (results[`${site} ${mode}`] ??= []).push(r);
        console.log(`run ${run}, ${mode}, ${site}: ${show(r)} (largest paint: ${r.lcpElement})`);
      }
    }
  }
  console.log(`medians of ${runs} runs:`);
  for (const [key, list] of Object.entries(results)) {
    console.log(`  ${key}: ${show({ score: median(list.map(r => r.score)), lcp: median(list.map(r => r.lcp)), tbt: median(list.map(r => r.tbt)) })}`);
  }
} finally {
  for (const { server } of Object.values(sites)) server.kill();
  rmSync(work, { recursive: true, force: true });
}
process.exit(0);
